// The chart and calibration-report commands of the main window with weighings and a calibration
// report from the simulated balance: the chart follows each weighing, the options redraw it,
// and the report window collects and stores what the balance prints.
#include "app/series/chart_settings.h"
#include "platform/core/clock.h"
#include "platform/profile/app_setting.h"
#include "platform/ui/chart.h"
#include "platform/ui/check_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "tests/app/windows/running_program.h"
#include "tests/support/wait.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using test::SimulatedBalance;
using namespace ChartSettings;

class GlownaChartsTest : public test::RunningProgramTest {
protected:
    // Each look at the clock is a second later, so weighings taken in a burst keep their order
    // by time.
    GlownaChartsTest() {
        // The counter lives in the closure and grows with each call: 08:00:01, 08:00:02 and so on.
        // The chart's query sorts by time, so two weighings with the same second would have no
        // fixed order. The date stays the real one, which the report test relies on.
        rt::setWallClockForTests([tick = 0]() mutable {
            return QDateTime(QDate::currentDate(), QTime(8, 0)).addSecs(++tick);
        });
    }
    // The replaced clock is global, so it is handed back before the next test.
    ~GlownaChartsTest() override { rt::setWallClockForTests({}); }

    // Writes a chart option to the stored settings. Options meant to hold from the start have to
    // be set before the program is started.
    void setChart(const QString& key, const QString& value) {
        AppSetting::save(QStringLiteral("Teralis Pondero [1]"), kSection, key, value);
    }
    // Starts the program on the balance and takes weighings.
    Glowna& startWithWeighings(int count) {
        // Each weighing is awaited before the next is asked for, so the row numbers follow the
        // order of the requests.
        Glowna& glowna = startOnTcp(balance.port());
        for (int i = 1; i <= count; ++i) {
            glowna.mnuodczyt_Click();
            EXPECT_TRUE(waitForRows(i));
        }
        return glowna;
    }

    SimulatedBalance balance;
};

TEST_F(GlownaChartsTest, TheChartOpensWithTwoWeighingsAndFollowsEachNewOneUntilEscClosesIt) {
    ASSERT_NE(balance.port(), 0);
    Glowna& glowna = startWithWeighings(1);
    dialogs->answerMessageBox(ui::vbOK);
    glowna.mnuwykres_Click();
    EXPECT_EQ(dialogs->shown().back().text, "Brak danych do utworzenia wykresu");
    // ifLoaded looks without creating the window; with a single weighing the message takes the
    // chart's place.
    EXPECT_EQ(program.wykres.ifLoaded(), nullptr);

    glowna.mnuodczyt_Click();
    ASSERT_TRUE(waitForRows(2));
    glowna.mnuwykres_Click();
    // The pointer is good until Esc closes the window; after that the test asks program.wykres
    // again.
    Wykres* wykres = program.wykres.ifLoaded();
    ASSERT_NE(wykres, nullptr);
    EXPECT_TRUE(wykres->isVisible());
    EXPECT_TRUE(program.state.WykresOtwarty);
    EXPECT_EQ(wykres->MSChart1->rowCount(), 2);

    glowna.mnuodczyt_Click();
    ASSERT_TRUE(waitForRows(3));
    EXPECT_EQ(wykres->MSChart1->rowCount(), 3);
    // Row 2 of the first series is the third weighing, since both indexes count from 0.
    EXPECT_NEAR(wykres->MSChart1->value(2, 0), 100.0, 1.0);

    QTest::keyClick(wykres, Qt::Key_Escape);
    EXPECT_FALSE(program.wykres.isLoaded());
    EXPECT_FALSE(program.state.WykresOtwarty);
    // A weighing taken with the chart closed must be stored without bringing the window back.
    glowna.mnuodczyt_Click();
    ASSERT_TRUE(waitForRows(4));
    EXPECT_FALSE(program.wykres.isLoaded());
}

TEST_F(GlownaChartsTest, LastWeighingsSetAtStartShowTheLatestBetweenTheLimitLines) {
    ASSERT_NE(balance.port(), 0);
    setChart(kLiczba, "1");
    // Of four weighings the last three are charted, so the labels run from 2 to 4; the fifth
    // pushes out number 2 and they run from 3 to 5.
    setChart(kLiczbaPom, "3");
    setChart(kMax, "120");
    // The limit is written with a decimal comma and has to reach the chart as 80.5, where it forms
    // the third series.
    setChart(kMin, "80,5");
    Glowna& glowna = startWithWeighings(4);
    glowna.mnuwykres_Click();
    Wykres* wykres = program.wykres.ifLoaded();
    ASSERT_NE(wykres, nullptr);
    ASSERT_EQ(wykres->MSChart1->rowCount(), 3);
    EXPECT_EQ(wykres->MSChart1->rowLabel(0), "2 ");
    EXPECT_EQ(wykres->MSChart1->rowLabel(2), "4 ");
    EXPECT_EQ(wykres->MSChart1->value(0, 2), 80.5);

    glowna.mnuodczyt_Click();
    ASSERT_TRUE(waitForRows(5));
    EXPECT_EQ(wykres->MSChart1->rowLabel(2), "5 ");
}

TEST_F(GlownaChartsTest, SavedOptionsRedrawTheOpenChart) {
    ASSERT_NE(balance.port(), 0);
    Glowna& glowna = startWithWeighings(3);
    glowna.mnuwykres_Click();
    Wykres* wykres = program.wykres.ifLoaded();
    ASSERT_NE(wykres, nullptr);
    // Queued before the menu command, as the options window is modal. The last click both saves
    // and closes it.
    dialogs->answerModal([](ui::Form& form) {
        auto& options = static_cast<Wykresopcje&>(form);
        options.Check1->setValue(1);
        options.chkLiczba->setValue(1);
        options.txtLiczba->setText("2");
        options.txtMax->setText("110");
        options.txtMin->setText("90");
        options.Command1->click();
    });
    glowna.mnuustwykres_Click();
    EXPECT_FALSE(program.wykresopcje.isLoaded());
    // The query returns the newest weighing first, but the chart runs in time order: of weighings
    // 3 and 2, number 3 ends up in the last row.
    EXPECT_EQ(glowna.data.Adodc3.RecordSource(),
              "select top 2 lptekst, masa from pomiary order by godzina desc");
    ASSERT_EQ(wykres->MSChart1->rowCount(), 2);
    // One series holds the masses and two hold the limit lines.
    EXPECT_EQ(wykres->MSChart1->seriesCount(), 3);
    EXPECT_EQ(wykres->MSChart1->rowLabel(1), "3 ");
}

TEST_F(GlownaChartsTest, TheReportWindowCollectsTheBalancesReportAndStoresItUnderTheChart) {
    ASSERT_NE(balance.port(), 0);
    Glowna& glowna = startWithWeighings(2);
    glowna.mnuwykres_Click();
    Wykres* wykres = program.wykres.ifLoaded();
    ASSERT_NE(wykres, nullptr);
    // A height set in twips lands on whole pixels, so the expected value takes the same trip to
    // pixels and back.
    EXPECT_EQ(wykres->Height(), ui::pixelsToTwips(ui::twipsToPixels(Wykres::kHeightWithoutReport)));

    QString collected;
    dialogs->answerModal([&](ui::Form& form) {
        auto& raport = static_cast<Raport&>(form);
        EXPECT_TRUE(program.state.RaportOtwarty);
        glowna.OutputDataAndDebug(QStringLiteral("PRINT\r\n"));
        // The closing rule is a longer run of hyphens than the four on each side of the heading,
        // so the wait does not end when just the heading has arrived.
        EXPECT_TRUE(test::waitUntil(
            [&] { return raport.lblRaport->Caption().contains("----------------------------"); },
            10000));
        // Copied now because the label goes with the window, and the checks below run after it has
        // closed.
        collected = raport.lblRaport->Caption();
        raport.Command1->click();
        // Storing disables its own button, so one report cannot be stored twice from the same
        // window.
        EXPECT_FALSE(raport.Command1->isEnabled());
        raport.Command2->click();
    });
    glowna.mnuRaport_Click();
    EXPECT_FALSE(program.state.RaportOtwarty);

    const QString today = QDate::currentDate().toString("dd-MM-yyyy");
    EXPECT_TRUE(collected.startsWith("---- CALIBRATION REPORT ----\r\n" + today + "\r\n "))
        << collected.toStdString();
    EXPECT_TRUE(collected.contains(QString::fromUtf8("Temperature: 21.5 °C\r\n")))
        << collected.toStdString();
    // Character 27 is the escape code that starts printer commands; it must be filtered out of the
    // text.
    EXPECT_FALSE(collected.contains(QChar(27)));
    EXPECT_EQ(wykres->lblRaport->Caption(), collected);
    // The chart window grows to make room for the stored report below the chart.
    EXPECT_EQ(wykres->Height(), ui::pixelsToTwips(ui::twipsToPixels(Wykres::kHeightWithReport)));
}

} // namespace
