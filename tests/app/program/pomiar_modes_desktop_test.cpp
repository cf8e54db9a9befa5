// The real program on a virtual display of its own, used through its keyboard: automatic work
// started and stopped, the cycle settings opened and closed, and continuous transmission from
// the simulated balance ended with ESC in its animation window and imported.
#include "tests/support/desktop_session.h"
#include "tests/support/simulated_balance.h"
#include "tests/support/wait.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(PomiarModesOnTheDesktop, AutomaticWorkAndContinuousTransmissionStoreTheirWeighings) {
    test::SimulatedBalance balance;
    ASSERT_TRUE(balance.ready());
    test::DesktopSession desktop;
    ASSERT_TRUE(desktop.startLinkedTo(balance.port()));
    const QString main = desktop.mainWindow();

    // Start: no period is stored, so a reading goes out every half second.
    desktop.key(main, {"alt+m", "s"});
    ASSERT_TRUE(test::waitUntil([&] { return desktop.rowCount("pomiary") >= 3; }, 15000));
    // The menu opens on its first enabled item, Stop, while automatic work runs.
    desktop.key(main, {"alt+m", "Return"});
    test::pumpFor(1000);
    const int automatic = desktop.rowCount("pomiary");
    test::pumpFor(1500);
    EXPECT_EQ(desktop.rowCount("pomiary"), automatic);

    desktop.key(main, {"alt+s", "c"});
    const QString cycle = desktop.waitForWindow(QStringLiteral("Cycle settings"));
    ASSERT_FALSE(cycle.isEmpty());
    EXPECT_TRUE(desktop.screenshot(QDir::temp().filePath("pomiar_desktop_cycle.png")));
    desktop.key(cycle, {"Escape"});
    EXPECT_TRUE(desktop.waitForWindowGone(QStringLiteral("Cycle settings")));

    desktop.key(main, {"alt+m", "c"});
    const QString film = desktop.waitForWindow(QStringLiteral("Taking measurements \\(ESC to stop\\)"));
    ASSERT_FALSE(film.isEmpty());
    test::pumpFor(2000);
    EXPECT_EQ(desktop.rowCount("pomiary"), automatic);
    EXPECT_TRUE(desktop.screenshot(QDir::temp().filePath("pomiar_desktop_film.png")));
    desktop.key(film, {"Escape"});
    EXPECT_TRUE(desktop.waitForWindowGone(QStringLiteral("Taking measurements \\(ESC to stop\\)")));
    EXPECT_TRUE(
        test::waitUntil([&] { return desktop.rowCount("pomiary") >= automatic + 10; }, 15000));
}

} // namespace
