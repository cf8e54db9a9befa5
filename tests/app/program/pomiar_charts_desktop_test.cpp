// The real program on a virtual display, used through its keyboard: weighings from a balance on
// loopback TCP drawn in the chart window, which ESC closes, and a calibration report that the
// balance prints while the report window is open, stored with the series and shown under the
// chart.
#include "tests/support/desktop_session.h"
#include "tests/support/loopback_peer.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

class PomiarChartsOnTheDesktop : public ::testing::Test {
protected:
    // Starts the program linked to the test's own balance and waits for its main window and its
    // connection; a test whose set-up failed does not run.
    void SetUp() override {
        ASSERT_TRUE(desktop.startLinkedTo(balance.port()));
        main = desktop.mainWindow();
        link = balance.waitForClient(10000);
        ASSERT_NE(link, nullptr) << "the program did not connect to the balance";
    }
    // The Read command from the menu, answered as the balance answers a stable reading.
    void weigh(const QByteArray& mass, int rowsAfter) {
        desktop.key(main, {"alt+m", "r"});
        EXPECT_EQ(balance.waitForBytes(link, 3, 10000), "S\r\n");
        link->write("S      " + mass + " g\r\n");
        EXPECT_TRUE(test::waitUntil([&] { return desktop.rowCount("pomiary") == rowsAfter; },
                                    10000));
    }
    // The stored calibration report, read by the sqlite3 shell.
    QString storedReport() {
        QProcess shell;
        shell.start("sqlite3", {"-readonly", desktop.filePath("dane.mdb"),
                                "SELECT Raport FROM raport"});
        shell.waitForFinished(10000);
        return QString::fromLocal8Bit(shell.readAllStandardOutput());
    }

    test::LoopbackPeer balance;
    test::DesktopSession desktop;
    QString main;
    QTcpSocket* link = nullptr;
};

TEST_F(PomiarChartsOnTheDesktop, TheChartShowsTheWeighingsAndEscClosesIt) {
    weigh("100.0000", 1);
    weigh("100.2500", 2);
    desktop.key(main, {"alt+m", "h"});
    const QString chart = desktop.waitForWindow("Chart");
    ASSERT_FALSE(chart.isEmpty()) << desktop.output().toStdString();
    weigh("99.8000", 3);
    EXPECT_TRUE(desktop.screenshot(QDir::temp().filePath("pomiar_chart.png")));
    desktop.key(chart, {"Escape"});
    EXPECT_TRUE(desktop.waitForWindowGone("Chart"));
    weigh("100.1000", 4);
    EXPECT_TRUE(desktop.waitForWindowGone("Chart", 1000)) << "a weighing does not reopen it";
}

TEST_F(PomiarChartsOnTheDesktop, ACalibrationReportIsCollectedStoredAndShownUnderTheChart) {
    weigh("100.0000", 1);
    weigh("100.0001", 2);
    desktop.key(main, {"alt+m", "e"});
    const QString report = desktop.waitForWindow("Report");
    ASSERT_FALSE(report.isEmpty()) << desktop.output().toStdString();

    // The balance's print key: a report with a date line, a time mark and the DOS degree sign.
    link->write("CALIBRATION\r\nD\r\n\x1b" "C\r\nTemp 21.5 \xf8" "C\r\nResult: OK\r\n");
    const QString today = QDate::currentDate().toString("dd-MM-yyyy");
    // While the report window is open each line is also stored as a weighing, after it has
    // been added to the report: the fifth row tells that the whole report is in.
    ASSERT_TRUE(test::waitUntil([&] { return desktop.rowCount("pomiary") == 7; }, 10000));
    desktop.key(report, {"alt+s"});
    EXPECT_TRUE(test::waitUntil([&] { return storedReport().contains("Result: OK"); }, 10000));
    const QString stored = storedReport();
    EXPECT_TRUE(stored.startsWith("CALIBRATION\r\n" + today + "\r\n ")) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QString::fromUtf8("Temp 21.5 °C"))) << stored.toStdString();
    desktop.key(report, {"alt+x"});
    EXPECT_TRUE(desktop.waitForWindowGone("Report"));

    desktop.key(main, {"alt+m", "h"});
    EXPECT_FALSE(desktop.waitForWindow("Chart").isEmpty());
    EXPECT_TRUE(desktop.screenshot(QDir::temp().filePath("pomiar_chart_report.png")));
}

} // namespace
