// The host example that lists the serial ports through CommInfo, run against pseudo-terminal
// ports linked in a device folder of the test's own: a free port, a port this test holds open
// and a port whose link leads nowhere.
#include "tests/support/controls_registration.h"
#include "tests/support/open_port.h"
#include "tests/support/serial_ports.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(ListPortsExample, PrintsEachPortFoundInPortOrderFreeOrBusy) {
    ASSERT_TRUE(test::registerBuiltControls());
    // The example inherits the device folder the ports set up.
    test::SerialPorts ports;
    ports.add(3);
    ports.add(200);
    ports.link(7, QStringLiteral("/nonexistent/tty"));
    const win32::HANDLE held = test::openPort(200);
    ASSERT_NE(held, win32::INVALID_HANDLE_VALUE);

    QProcess host;
    host.start(QStringLiteral(LIST_PORTS), {});
    ASSERT_TRUE(host.waitForFinished(60000));
    win32::CloseHandle(held);
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    EXPECT_EQ(host.readAllStandardOutput().toStdString(), "COM3 free\nCOM200 busy\n");
}

} // namespace
