/*
 * Tests automatic work, which sends a reading command once every lTim2 half-second ticks and keeps
 * its count in lTim2L. No test waits for real time: each calls the click and tick handlers
 * directly and counts the commands in the recording window's traffic log. The other tests compare
 * the enabled state of menus, buttons and timer after each command, the question about an unsaved
 * series, and what Stop does to the cycle window and the series time. The link stays closed unless
 * a test calls openLink, and commands are counted either way.
 */
#include "app/acquisition/automatic_work.h"

#include "app/acquisition/cycle_settings.h"
#include "app/acquisition/link_commands.h"
#include "app/core/comm_control.h"
#include "platform/db/recordset.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/app/acquisition/acquisition_fixture.h"
#include "tests/support/controls_registration.h"
#include "tests/support/loopback_peer.h"

#include <gtest/gtest.h>

namespace {

class AutomaticWorkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(test::registerBuiltControls()); }

    AutomaticWorkTest() {
        // Sending is recognised by this command text: sends() looks for it with the direction OUT
        // in front and a line end behind.
        f.state.CmdSendUnstable = "SI";
        f.state.Komunikaty[4] = "Czy chcesz zapisac istniejace pomiary?";
        f.state.Komunikaty[45] = "Uwaga";
        // With the log closed no DebugText call is recorded and sends() would stay at 0.
        f.window.logOpen = true;
    }

    // Host and port are set before the link is opened, and the result is true only once the peer
    // has seen the client, so a test starts with a link that is really up.
    bool openLink() {
        comm.setCommSource(1);
        comm.setNetRemoteHost("127.0.0.1");
        comm.setNetRemotePort(peer.port());
        comm.setCommOpen(true);
        return peer.waitForClient() != nullptr;
    }
    int sends() const { return static_cast<int>(f.window.calls.count("DebugText OUTSI\r\n")); }
    // Starts automatic work and ticks; gives the calls that sent a reading, Start's own call
    // counting as call 1 and each tick after it 500 ms later.
    std::vector<int> sendingCalls(int ticks) {
        std::vector<int> calls;
        // Taken before Start, so that a command sent by Start itself counts as call 1.
        int before = sends();
        work.mnustart_Click();
        for (int call = 1; call <= ticks + 1; ++call) {
            if (call > 1)
                work.Timer2_Timer();
            if (sends() > before)
                calls.push_back(call);
            // Moving the mark on after each call ties every command to the call that sent it.
            before = sends();
        }
        return calls;
    }
    // The menus stop, start, pause and the buttons stop, start, pause, then Timer2 and the
    // pressed state of "pauza".
    std::vector<bool> state() const {
        ui::Toolbar& toolbar = *f.form.Toolbar1;
        return {f.form.mnustop->Enabled(),          f.form.mnustart->Enabled(),
                f.form.mnupauza->Enabled(),         toolbar.Buttons("stop")->Enabled(),
                toolbar.Buttons("start")->Enabled(), toolbar.Buttons("pauza")->Enabled(),
                f.form.Timer2->Enabled(),           toolbar.Buttons("pauza")->Value() == 1};
    }
    // Read, continuous transmission and the unstable-reading option, menus then buttons.
    std::vector<bool> otherCommands() const {
        ui::Toolbar& toolbar = *f.form.Toolbar1;
        return {f.form.mnuodczyt->Enabled(), f.form.mnuCiagla->Enabled(),
                f.form.mnuStabilne->Enabled(), toolbar.Buttons("odczyt")->Enabled(),
                toolbar.Buttons("rozpocznij")->Enabled(), toolbar.Buttons("stabilny")->Enabled()};
    }
    // Puts a row straight into table pomiary, which is enough to make the series count as not
    // empty.
    void addRow() {
        db::Recordset& rows = *f.data.Adodc1.recordset();
        rows.AddNew();
        rows.setField("Lp", 1);
        rows.setField("Masa", 1.0);
        rows.Update();
    }

    test::AcquisitionFixture f;
    ui::ScopedScriptedDialogs dialogs;
    test::LoopbackPeer peer;
    CommControl comm;
    CommControl* MSComm1 = &comm;
    // The order of these members matters: link is built from MSComm1, and work from link and the
    // two counters, so each must be declared before its user.
    LinkCommands link{f.state, MSComm1, f.form.linkControls(), f.window};
    std::int32_t lTim2 = 0;
    std::int32_t lTim2L = 0;
    AutomaticWork work{f.state,
                       f.data,
                       link,
                       lTim2,
                       lTim2L,
                       f.form.automaticControls(),
                       f.window};
};

// A first Start sends at once; a later one begins with the count at 1. With period 4 its direct
// call raises the count to 2, two ticks raise it to 4, and call 4 sends and puts it back to 1,
// hence 4, 8, 12.
TEST_F(AutomaticWorkTest, ReadingsFollowThePeriodOnTheFirstAndOnALaterStart) {
    struct Case {
        std::int32_t period;
        std::vector<int> first;
        std::vector<int> later;
    };
    // N = 4 (2 s): at 0 s, 2 s, 4 s on the first Start; at 1.5 s, 3.5 s, 5.5 s later.
    // N = 1 (0.5 s): at once and every 500 ms. N = 3: at 1 s and then every 1.5 s.
    const std::vector<Case> cases = {
        {4, {1, 5, 9}, {4, 8, 12}},
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {3, {1, 4, 7, 10}, {3, 6, 9, 12}},
    };
    for (const Case& c : cases) {
        // Whether a Start is the first one is remembered by the object, so each period needs a new
        // one. lTim2L is shared and not reset between the periods, so the first Start must send at
        // once whatever count was left behind.
        AutomaticWork fresh{f.state, f.data, link, lTim2, lTim2L, f.form.automaticControls(),
                            f.window};
        lTim2 = c.period;
        std::vector<int> calls;
        int before = sends();
        fresh.mnustart_Click();
        for (int run = 0; run < 2; ++run) {
            if (run == 1) {
                fresh.mnustop_Click();
                before = sends();
                fresh.mnustart_Click();
            }
            calls.clear();
            for (int call = 1; call <= 12; ++call) {
                if (call > 1)
                    fresh.Timer2_Timer();
                if (sends() > before)
                    calls.push_back(call);
                before = sends();
            }
            EXPECT_EQ(calls, run == 0 ? c.first : c.later) << "period " << c.period;
        }
    }
}

// Resuming must neither send nor reset the count. It stands at 3 when paused; the first tick after
// resuming takes it to 4 without sending, and the second sends. A restarted count would need more
// ticks.
TEST_F(AutomaticWorkTest, PauseKeepsTheCountAndResumeGoesOnFromIt) {
    lTim2 = 4;
    sendingCalls(0);
    work.mnustop_Click();
    work.mnustart_Click(); // a later Start: the count stands at 2 after the direct call
    work.Timer2_Timer();
    ASSERT_EQ(lTim2L, 3);
    work.mnupauza_Click();
    EXPECT_FALSE(f.form.Timer2->Enabled());
    work.mnupauza_Click();
    const int before = sends();
    work.Timer2_Timer();
    EXPECT_EQ(lTim2L, 4);
    EXPECT_EQ(sends(), before);
    work.Timer2_Timer();
    EXPECT_EQ(sends(), before + 1);
}

// While work runs, all six other commands are off. Pausing also disables Stop and the timer and
// leaves just the pause command, shown pressed, so the user must resume before stopping.
TEST_F(AutomaticWorkTest, TheCommandsFollowTheStateTable) {
    ASSERT_TRUE(openLink());
    work.mnustart_Click();
    EXPECT_EQ(state(), (std::vector<bool>{true, false, true, true, false, true, true, false}));
    EXPECT_EQ(otherCommands(), std::vector<bool>(6, false));
    work.mnupauza_Click();
    EXPECT_EQ(state(), (std::vector<bool>{false, false, true, false, false, true, false, true}));
    work.mnupauza_Click();
    EXPECT_EQ(state(), (std::vector<bool>{true, false, true, true, false, true, true, false}));
    work.mnustop_Click();
    EXPECT_EQ(state(), (std::vector<bool>{false, true, false, false, true, false, false, false}));
    EXPECT_EQ(otherCommands(), std::vector<bool>(6, true));
}

// Without a link Stop cannot offer Start, Read or continuous transmission again. Only the
// unstable-reading option comes back, which needs no link: entries three and six, its menu and its
// button.
TEST_F(AutomaticWorkTest, StopWithTheLinkClosedLeavesTheLinkCommandsDisabled) {
    work.mnustart_Click();
    work.mnustop_Click();
    EXPECT_EQ(state(), (std::vector<bool>{false, false, false, false, false, false, false, false}));
    EXPECT_EQ(otherCommands(), (std::vector<bool>{false, false, true, false, false, true}));
}

// The odd value 46000.5 serves as a marker: if Start reset or replaced the series time, it could
// not still be there.
TEST_F(AutomaticWorkTest, StartWithAnEmptySeriesAsksNothingAndKeepsTheSeriesTime) {
    f.state.CzasStartu = 46000.5;
    work.mnustart_Click();
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_EQ(f.state.CzasStartu, 46000.5);
    EXPECT_FALSE(f.window.calls.contains("NowaSeria"));
    EXPECT_TRUE(f.form.Timer2->Enabled());
}

TEST_F(AutomaticWorkTest, TheSaveQuestionDecidesWhetherAutomaticWorkStarts) {
    struct Case {
        int answer;
        bool saveWorks;
        QStringList calls;
        bool started;
    };
    // A save that could not be done keeps the series, so nothing may start a new one.
    const std::vector<Case> cases = {
        {ui::vbCancel, true, {}, false},
        {ui::vbNo, true, {"NowaSeria", "UnloadWykres"}, true},
        {ui::vbYes, true, {"saveSeries", "NowaSeria", "UnloadWykres"}, true},
        {ui::vbYes, false, {"saveSeries"}, false},
    };
    // An open chart makes a started series also record UnloadWykres, so the expected calls show
    // that the old chart is closed after NowaSeria.
    f.state.WykresOtwarty = true;
    // The series is held first only by a weighing waiting for the store (the store empty), then
    // by a stored row; either way it is the user's work.
    for (const bool stored : {false, true}) {
        if (stored) {
            f.state.WaitingWeighings.clear();
            addRow();
        } else {
            // This weighing is in memory only. Looking at the table alone would miss it and start
            // a new series without asking.
            f.state.WaitingWeighings.push_back({"ST,GS,     1.000 g", {}, 0, 1.0, "g"});
        }
        for (const Case& c : cases) {
            f.window.calls.clear();
            // Keeps the sent commands out of the recorded calls, which are compared as a whole
            // list below.
            f.window.logOpen = false;
            f.window.saveWorks = c.saveWorks;
            dialogs->answerMessageBox(c.answer);
            // The list of shown boxes grows over all cases, so the check is for exactly one more
            // than before.
            const std::size_t boxes = dialogs->shown().size();
            work.mnustart_Click();
            EXPECT_EQ(f.window.calls, c.calls) << c.answer << " stored " << stored;
            EXPECT_EQ(f.form.Timer2->Enabled(), c.started) << c.answer << " stored " << stored;
            ASSERT_EQ(dialogs->shown().size(), boxes + 1) << c.answer << " stored " << stored;
            const auto& box = dialogs->shown().back();
            EXPECT_EQ(box.text, "Czy chcesz zapisac istniejace pomiary?");
            EXPECT_EQ(box.style, 51);
            EXPECT_EQ(box.title, "Uwaga");
            // Puts the controls back to idle for the next case. The recording window's NowaSeria
            // clears nothing, so the row or waiting weighing is still there and the question comes
            // up again.
            work.mnustop_Click();
        }
    }
}

TEST_F(AutomaticWorkTest, StopInCycleWorkStartsANewSeriesTimeAndLeavesReadDisabled) {
    ASSERT_TRUE(openLink());
    f.startCycleWork({{0, 10}, {20, 30}});
    f.form.mnustart->setEnabled(true);
    work.mnustart_Click();
    // Moves on to the second window by hand, table position and range together, as if the cycle
    // had got that far. Stop must then return the range from 20-30 to 0-10.
    f.data.Adodc4.recordset()->MoveLast();
    f.state.CyklZakres(1) = 20;
    f.state.CyklZakres(2) = 30;
    f.state.CzasStartu = 46000.5;
    work.mnustop_Click();
    // In cycle work Stop clears the series time; outside it, as the next test shows, the time is
    // kept.
    EXPECT_EQ(f.state.CzasStartu, 0);
    // Read stays off although the link is open, unlike after Stop in ordinary work.
    EXPECT_FALSE(f.form.mnuodczyt->Enabled());
    EXPECT_FALSE(f.form.Toolbar1->Buttons("odczyt")->Enabled());
    EXPECT_TRUE(f.form.mnustart->Enabled());
    EXPECT_EQ(f.state.CyklZakres(1), 0);
    EXPECT_EQ(f.state.CyklZakres(2), 10);
}

TEST_F(AutomaticWorkTest, StopOutsideCycleWorkStillGoesBackToTheFirstCycleWindow) {
    f.startCycleWork({{5, 10}, {20, 30}});
    // Turns cycle work off again but leaves the windows in the table. The first one begins at 5,
    // not 0, so a range that was merely cleared would not pass for a return to it.
    CycleSettings::save(f.state, "Cykl", "0");
    f.form.mnustart->setEnabled(true);
    f.state.CzasStartu = 46000.5;
    f.state.CyklZakres(1) = 20;
    f.state.CyklZakres(2) = 30;
    work.mnustart_Click();
    work.mnustop_Click();
    EXPECT_EQ(f.state.CzasStartu, 46000.5);
    EXPECT_EQ(f.state.CyklZakres(1), 5);
    EXPECT_EQ(f.state.CyklZakres(2), 10);
}

TEST_F(AutomaticWorkTest, APeriodNeverStoredSendsEveryHalfSecond) {
    lTim2 = 0;
    // Uses up the first Start, which sends at once for any period, so that the calls checked below
    // belong to a later Start.
    sendingCalls(0);
    work.mnustop_Click();
    EXPECT_EQ(sendingCalls(4), (std::vector<int>{1, 2, 3, 4, 5}));
}

// The first Start sends and leaves the count at 1, and five ticks raise it to 6. With the period
// cut to 2 the count is already past it, so the comparison must accept a larger count; a test for
// equality would never send again.
TEST_F(AutomaticWorkTest, APeriodShortenedBelowTheCountSendsAtTheNextTick) {
    lTim2 = 10;
    sendingCalls(5);
    ASSERT_EQ(lTim2L, 6);
    lTim2 = 2;
    const int before = sends();
    work.Timer2_Timer();
    EXPECT_EQ(sends(), before + 1);
    EXPECT_EQ(lTim2L, 1);
}

} // namespace
