// The cycle settings window over the started program: the period box and its label, the switch
// of cycle work, the cycle windows' grid and what the window leaves behind when it closes.
#include "app/windows/cykl.h"

#include "app/acquisition/cycle_settings.h"
#include "platform/core/user_locale.h"
#include "platform/db/recordset.h"
#include "platform/profile/app_setting.h"
#include "platform/ui/check_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/frame.h"
#include "platform/ui/label.h"
#include "platform/ui/text_box.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/topmost.h"
#include "tests/app/windows/started_program.h"
#include "tests/support/controls_registration.h"
#include "tests/support/grab_window.h"
#include "tests/support/simulated_balance.h"

#include <QDir>

#include <limits>

#include <gtest/gtest.h>

namespace {

// Each test runs the started program against a simulated balance, so a change in the cycle window
// can be followed into the settings, the main window's lTim2, the toolbar picture and the shared
// state.
class CyklTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(test::prepareProgramProcess()); }

    // The Polish locale makes the comma the decimal sign, on which the expected texts such as
    // "1,5" depend. It holds for the whole process, so the destructor resets it for the tests that
    // follow.
    CyklTest() { rt::setUserLocale(QLocale(QLocale::Polish, QLocale::Poland)); }
    ~CyklTest() override { rt::resetUserLocale(); }

    // Starts the program and opens the cycle window through its menu handler. A test that needs
    // settings stored beforehand must write them before this call.
    Glowna& start() {
        Glowna& glowna = started.startOnTcp(balance.port());
        glowna.mnucykl_Click();
        return glowna;
    }
    // Valid only while the window is loaded: after Command4 has closed it, the menu handler must
    // open it again before the next use.
    Cykl& cykl() { return *started.program.cykl.ifLoaded(); }
    QString setting(const char* key) {
        return CycleSettings::read(started.program.state, QString::fromLatin1(key));
    }
    // Rows go straight into the recordset behind the grid, not through the window's buttons. The
    // main window must exist already, so this comes after start().
    void addWindow(int startSecond, int stopSecond) {
        db::Recordset& windows = *started.program.glowna->data.Adodc4.recordset();
        windows.AddNew();
        windows.setField("start", startSecond);
        windows.setField("Stop", stopSecond);
        windows.Update();
    }
    std::vector<bool> rowControlsShown() {
        std::vector<bool> shown;
        for (QWidget* control : std::initializer_list<QWidget*>{
                 cykl().DataGrid1, cykl().Command1, cykl().Command2, cykl().Command3})
            shown.push_back(!control->isHidden());
        return shown;
    }

    // The balance is declared first so that its port is known when the program starts and it
    // outlives the program at the end.
    test::SimulatedBalance balance;
    test::StartedProgram started;
};

// An untouched window stores an empty period, not a default one, and gives lTim2 the value 0.
// Picture 12 on the toolbar goes with cycle work off, picture 13 with it on.
TEST_F(CyklTest, WithNothingStoredTheBoxIsEmptyAndClosingSavesEmptyAndZero) {
    Glowna& glowna = start();
    EXPECT_TRUE(cykl().isVisible());
    EXPECT_TRUE(ui::isTopmost(&cykl()));
    EXPECT_EQ(cykl().Text1->Text(), "");
    EXPECT_EQ(cykl().lblCzasCyklu->Caption(), "00:00:00");
    EXPECT_EQ(cykl().Check1->Value(), 0);
    EXPECT_EQ(rowControlsShown(), std::vector<bool>(4, false));
    EXPECT_FALSE(cykl().Frame3->isHidden());

    const QString grabs = qEnvironmentVariable("POMIAR_GRAB_FOLDER", started.folder.path());
    EXPECT_TRUE(test::grabToPng(&cykl(), QDir(grabs).filePath("cykl_opened.png")));

    emit cykl().Command4->Click();
    EXPECT_FALSE(started.program.cykl.isLoaded());
    EXPECT_EQ(setting("Timer"), "");
    EXPECT_EQ(setting("Cykl"), "0");
    EXPECT_EQ(glowna.lTim2, 0);
    EXPECT_EQ(glowna.Toolbar1->Buttons("cykl")->Image(), 12);
}

TEST_F(CyklTest, ThePeriodBoxIsCheckedWhenTheFocusLeavesIt) {
    start();
    // A decimal point becomes a comma, and a value below 0,5 or no number at all becomes 0,5. The
    // label goes in steps of half a second while the box keeps its text, so 0,7 stays in the box
    // but shows as 00:00:00,5. For 3725 the label shows 1 hour, 2 minutes and 5 seconds.
    const std::vector<std::pair<QString, std::pair<QString, QString>>> cases = {
        {"1.5", {"1,5", "00:00:01,5"}}, {"1,5", {"1,5", "00:00:01,5"}},
        {"0,3", {"0,5", "00:00:00,5"}}, {"0", {"0,5", "00:00:00,5"}},
        {"abc", {"0,5", "00:00:00,5"}}, {"0,7", {"0,7", "00:00:00,5"}},
        {"90", {"90", "00:01:30"}},     {"3725", {"3725", "01:02:05"}},
    };
    for (const auto& [typed, shown] : cases) {
        cykl().Text1->setText(typed);
        int cancel = 0;
        // Setting the text does not move the focus, so the signal is emitted by hand. A cancel
        // left at 0 lets the focus go on, since the text is corrected and not refused.
        emit cykl().Text1->Validate(cancel);
        EXPECT_EQ(cancel, 0);
        EXPECT_EQ(std::make_pair(cykl().Text1->Text(), cykl().lblCzasCyklu->Caption()), shown)
            << typed.toStdString();
    }
}

TEST_F(CyklTest, ATextNeverCheckedIsSavedAsTypedAndGivesNoPeriod) {
    Glowna& glowna = start();
    // A value other than 0 is put in first, so the 0 at the end proves that closing sets it.
    glowna.lTim2 = 8;
    cykl().Text1->setText("abc");
    emit cykl().Command4->Click();
    EXPECT_EQ(setting("Timer"), "abc");
    EXPECT_EQ(glowna.lTim2, 0);
}

TEST_F(CyklTest, CycleWorkSwitchedOnShowsTheWindowsAndTakesEffectOnClosing) {
    Glowna& glowna = start();
    addWindow(5, 10);
    addWindow(20, 30);
    cykl().Check1->setValue(1);
    EXPECT_EQ(rowControlsShown(), std::vector<bool>(4, true));
    EXPECT_EQ(cykl().DataGrid1->model()->rowCount(), 2);
    cykl().Text1->setText("2");
    // The current row is moved to the second window on purpose: closing must still take the range
    // of the first, 5 to 10.
    started.program.glowna->data.Adodc4.recordset()->MoveLast();

    const QString grabs = qEnvironmentVariable("POMIAR_GRAB_FOLDER", started.folder.path());
    EXPECT_TRUE(test::grabToPng(&cykl(), QDir(grabs).filePath("cykl_cycle_work.png")));

    emit cykl().Command4->Click();
    EXPECT_EQ(setting("Cykl"), "1");
    // lTim2 counts half seconds, so a period of 2 gives 4.
    EXPECT_EQ(glowna.lTim2, 4);
    EXPECT_EQ(glowna.Toolbar1->Buttons("cykl")->Image(), 13);
    EXPECT_EQ(started.program.state.CyklZakres(1), 5);
    EXPECT_EQ(started.program.state.CyklZakres(2), 10);

    // Opening again shows that the period, the switch and the visible row controls come back from
    // what was stored.
    glowna.mnucykl_Click();
    EXPECT_EQ(cykl().Text1->Text(), "2");
    EXPECT_EQ(cykl().Check1->Value(), 1);
    EXPECT_EQ(rowControlsShown(), std::vector<bool>(4, true));
}

TEST_F(CyklTest, SelectingARowInTheGridMakesItTheCurrentCycleWindow) {
    start();
    addWindow(5, 10);
    addWindow(20, 30);
    cykl().Check1->setValue(1);
    // Grid rows count from 0 and AbsolutePosition from 1, so row 1 is position 2.
    cykl().DataGrid1->setRow(1);
    EXPECT_EQ(started.program.glowna->data.Adodc4.recordset()->AbsolutePosition(), 2);
}

TEST_F(CyklTest, DeletingTheLastRowLeavesTheTableEmptyAndTheCurrentWindowAsItWas) {
    start();
    addWindow(5, 10);
    // The range is set by hand because no close has yet copied it from the table.
    started.program.state.CyklZakres(1) = 5;
    started.program.state.CyklZakres(2) = 10;
    cykl().Check1->setValue(1);
    emit cykl().Command3->Click();
    EXPECT_EQ(started.program.glowna->data.Adodc4.recordset()->RecordCount(), 0);
    // The second click meets an empty table and must pass without effect. Closing then finds no
    // row to copy, so the range stays 5 to 10.
    emit cykl().Command3->Click();
    emit cykl().Command4->Click();
    EXPECT_EQ(started.program.state.CyklZakres(1), 5);
    EXPECT_EQ(started.program.state.CyklZakres(2), 10);
}

TEST_F(CyklTest, ASwitchStoredWithADecimalCommaIsOnForTheWindowTheToolbarAndTheGate) {
    // Read with the decimal comma this is 1.5, which is not zero and so counts as on. The check
    // box still has to show 1, not the stored number.
    AppSetting::save("Teralis Pondero [1]", "Setup\\Cykl", "Cykl", "1,5");
    Glowna& glowna = start();
    EXPECT_EQ(cykl().Check1->Value(), 1);
    EXPECT_EQ(glowna.Toolbar1->Buttons("cykl")->Image(), 13);
    EXPECT_TRUE(CycleSettings::CycleWorkOn(started.program.state));
}

// Twice 999999999999 half seconds does not fit 32 bits, so lTim2 stops at the largest value,
// 2147483647. The start alone must give this, before the window opens, and closing the window must
// give it again. The box keeps the stored text, while the label stays empty.
TEST_F(CyklTest, AStoredPeriodTooLargeToShowNeitherEndsTheProgramNorTheWindow) {
    AppSetting::save("Teralis Pondero [1]", "Setup\\Cykl", "Timer", "999999999999");
    Glowna& glowna = started.startOnTcp(balance.port());
    EXPECT_EQ(glowna.lTim2, std::numeric_limits<std::int32_t>::max());
    glowna.mnucykl_Click();
    EXPECT_EQ(cykl().Text1->Text(), "999999999999");
    EXPECT_EQ(cykl().lblCzasCyklu->Caption(), "");
    emit cykl().Command4->Click();
    EXPECT_EQ(glowna.lTim2, std::numeric_limits<std::int32_t>::max());
}

} // namespace
