// The typed wrapper over the registered port enumeration control: each port of the device
// folder, free or busy, arrives as a signal in port order before EnumAll returns.
#include "app/core/comm_info_control.h"

#include "tests/support/controls_registration.h"
#include "tests/support/open_port.h"
#include "tests/support/serial_ports.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CommInfoControl, ReportsEveryPortInOrderBusyOnesIncluded) {
    ASSERT_TRUE(test::registerBuiltControls());
    test::SerialPorts ports;
    ports.add(4);
    ports.add(1);
    ports.add(3);
    const win32::HANDLE held = test::openPort(4);
    ASSERT_NE(held, win32::INVALID_HANDLE_VALUE);
    CommInfoControl info;
    std::vector<std::pair<int, bool>> found;
    QObject::connect(&info, &CommInfoControl::SerialExist,
                     [&](int port, bool busy) { found.emplace_back(port, busy); });
    info.EnumAll();
    win32::CloseHandle(held);
    EXPECT_EQ(found, (std::vector<std::pair<int, bool>>{{1, false}, {3, false}, {4, true}}));
}

} // namespace
