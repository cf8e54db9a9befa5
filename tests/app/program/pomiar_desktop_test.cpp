// The real program on a virtual display of its own, used through its keyboard as a person would:
// a weighing read from the simulated balance over loopback TCP through the menu.
#include "tests/support/desktop_session.h"
#include "tests/support/simulated_balance.h"
#include "tests/support/wait.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(PomiarOnTheDesktop, ReadsAWeighingThroughTheMenuAndShowsItInTheGrid) {
    test::SimulatedBalance balance;
    ASSERT_TRUE(balance.ready());
    test::DesktopSession desktop;
    ASSERT_TRUE(desktop.startLinkedTo(balance.port()));
    const QString main = desktop.mainWindow();

    // "r" is the mnemonic of two items of the menu: it selects the first, Return runs it.
    desktop.key(main, {"alt+m", "r", "Return"});
    EXPECT_TRUE(test::waitUntil([&] { return desktop.rowCount("pomiary") == 1; }, 10000));
    EXPECT_TRUE(desktop.screenshot(QDir::temp().filePath("pomiar_desktop_read.png")));
}

} // namespace
