// The real program on a virtual display of its own, used through its keyboard: weighings saved as
// a series file through the menu and the file dialog, the file opened again and worked on in
// place, and the program closed through its menu with its questions, the compaction of the live
// store and its exit code.
#include "tests/support/desktop_session.h"
#include "tests/support/simulated_balance.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The rows of a table of a database file, read by the sqlite3 shell without changing the file;
// -1 when it cannot be read.
int rowsOf(const QString& file, const QString& table) {
    QProcess shell;
    shell.start("sqlite3", {"-readonly", file, "SELECT COUNT(*) FROM " + table});
    if (!shell.waitForFinished(10000) || shell.exitCode() != 0)
        return -1;
    bool ok = false;
    const int rows = shell.readAllStandardOutput().trimmed().toInt(&ok);
    return ok ? rows : -1;
}

TEST(PomiarSeriesOnTheDesktop, SavesASeriesOpensItAgainAndEndsThroughItsQuestions) {
    test::SimulatedBalance balance;
    ASSERT_TRUE(balance.ready());
    test::DesktopSession desktop;
    ASSERT_TRUE(desktop.startLinkedTo(balance.port()));
    const QString main = desktop.mainWindow();
    const auto read = [&](int rows, const QString& file, const QString& table) {
        desktop.key(main, {"alt+m", "r", "Return"});
        return test::waitUntil([&] { return rowsOf(file, table) == rows; }, 10000);
    };
    const QString dane = desktop.filePath("dane.mdb");
    for (int rows = 1; rows <= 3; ++rows)
        ASSERT_TRUE(read(rows, dane, "pomiary")) << rows;

    const QString series = desktop.filePath("seria.ser");
    desktop.key(main, {"ctrl+s"});
    QString dialog = desktop.waitForWindow("Save as");
    ASSERT_FALSE(dialog.isEmpty());
    desktop.type(dialog, series);
    desktop.key(dialog, {"Return"});
    ASSERT_TRUE(test::waitUntil([&] { return rowsOf(series, "Pomiary") == 3; }, 20000));
    EXPECT_TRUE(test::waitUntil([&] { return desktop.rowCount("pomiary") == 0; }));

    desktop.key(main, {"ctrl+n"});
    desktop.key(main, {"ctrl+o"});
    dialog = desktop.waitForWindow("Open series");
    ASSERT_FALSE(dialog.isEmpty());
    desktop.type(dialog, series);
    desktop.key(dialog, {"Return"});
    ASSERT_TRUE(desktop.waitForWindowGone("Open series"));
    // Worked on in place: the next weighing goes into the series file.
    ASSERT_TRUE(read(4, series, "Pomiary"));
    EXPECT_EQ(desktop.rowCount("pomiary"), 0);
    EXPECT_TRUE(desktop.screenshot(QDir::temp().filePath("pomiar_series_opened.png")));

    desktop.key(main, {"alt+f", "x"});
    const QString endSeries = desktop.waitForWindow("Teralis Pondero \\[1\\]");
    ASSERT_FALSE(endSeries.isEmpty());
    desktop.key(endSeries, {"Return"});
    const QString save = desktop.waitForWindow("Warning");
    ASSERT_FALSE(save.isEmpty());
    desktop.key(save, {"alt+n"});

    ASSERT_TRUE(desktop.waitForExit());
    EXPECT_EQ(desktop.program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(desktop.program().exitCode(), 0);
    EXPECT_EQ(rowsOf(series, "Pomiary"), 4);
    EXPECT_EQ(rowsOf(dane, "pomiary"), 0);
    // The closing window compacted the live store through its scratch copy.
    EXPECT_TRUE(QFile::exists(desktop.filePath("dane2.mdb")));
}

} // namespace
