// The real program on a virtual display of its own: weighings read from the simulated balance
// and printed as a weighing report, whose preview opens translated by the language file.
#include "tests/support/desktop_session.h"
#include "tests/support/simulated_balance.h"
#include "tests/support/wait.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(PomiarReportOnTheDesktop, PrintsThreeWeighingsAsTwoLinesInATranslatedPreview) {
    test::SimulatedBalance balance;
    ASSERT_TRUE(balance.ready());
    test::DesktopSession desktop;
    ASSERT_TRUE(desktop.startLinkedTo(balance.port()));
    const QString main = desktop.mainWindow();

    for (int weighing = 1; weighing <= 3; ++weighing) {
        desktop.key(main, {"alt+m", "r", "Return"});
        ASSERT_TRUE(
            test::waitUntil([&] { return desktop.rowCount("pomiary") == weighing; }, 10000));
    }
    desktop.key(main, {"ctrl+p"});
    const QString preview = desktop.waitForWindow(QStringLiteral("Weighing report"));
    ASSERT_FALSE(preview.isEmpty()) << desktop.output().toStdString();
    EXPECT_EQ(desktop.rowCount("temp"), 2);
    EXPECT_TRUE(desktop.screenshot(QDir::temp().filePath("pomiar_desktop_report.png")));
    EXPECT_FALSE(desktop.program().state() == QProcess::NotRunning);
}

} // namespace
