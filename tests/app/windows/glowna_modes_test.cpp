// Automatic work, cycle work and continuous transmission through the whole main window, with
// the simulated balance answering over loopback TCP or a pseudo-terminal.
#include "app/acquisition/cycle_settings.h"
#include "app/core/comm_control.h"
#include "platform/core/clock.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/timer.h"
#include "platform/ui/toolbar.h"
#include "tests/app/windows/started_program.h"
#include "tests/support/controls_registration.h"
#include "tests/support/outside_program.h"
#include "tests/support/simulated_balance.h"
#include "tests/support/wait.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

using test::SimulatedBalance;

// Fixture for tests that run the whole main window against a simulated balance. start() brings the
// program up and counts OnComm events in frames; a test then drives the menu handlers, waits on
// frames or stored rows, and reads the result back with stored().
class GlownaModesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(test::prepareProgramProcess()); }
    // CycleWork installs a clock that refers to a local of the test body. Resetting it here also
    // covers a test left early by a failed ASSERT, and happens before the started program is
    // destroyed.
    ~GlownaModesTest() override { rt::setWallClockForTests({}); }

    Glowna& start(const SimulatedBalance& balance) {
        Glowna& glowna = started.startOnTcp(balance.port());
        // Qt calls slots in connection order, so a direct handler connected during the start has
        // already run when frames goes up. Tests may therefore check rows right after
        // waitForFrames().
        QObject::connect(glowna.MSComm1, &CommControl::OnComm,
                         [this](const QString&, int, int, bool&) { ++frames; });
        return glowna;
    }
    // The count is cumulative since start() and is not reset, so a caller that wants the next
    // frame passes the current value plus one.
    bool waitForFrames(int count) {
        return test::waitUntil([&] { return frames >= count; }, 10000);
    }
    // The (Lp, LpTekst, Jm) of every stored row.
    std::vector<std::tuple<int, QString, QString>> stored() {
        db::Recordset& rows = started.rows();
        std::vector<std::tuple<int, QString, QString>> result;
        for (int position = 1; position <= rows.RecordCount(); ++position) {
            // Positions count from 1. The loop moves the recordset itself and leaves it on the
            // last row; an empty store skips the loop and gives an empty vector.
            rows.setAbsolutePosition(position);
            result.emplace_back(rows.Fields("Lp").toInt(), rows.Fields("LpTekst").toString(),
                                rows.Fields("Jm").toString());
        }
        return result;
    }

    test::StartedProgram started;
    // Counts acknowledgements and readings that are not stored too, so it can run ahead of the
    // number of rows.
    int frames = 0;
};

TEST_F(GlownaModesTest, AutomaticWorkTakesReadingsUntilItIsStopped) {
    SimulatedBalance balance;
    Glowna& glowna = start(balance);
    glowna.lTim2 = 1;
    glowna.mnustart_Click();
    ASSERT_TRUE(started.waitForRows(3));
    EXPECT_TRUE(glowna.Timer2->Enabled());
    glowna.mnupauza_Click();
    const int paused = frames;
    test::pumpFor(700);
    EXPECT_EQ(frames, paused);
    // The same handler pauses and resumes: the first click stopped the readings, this one must
    // bring a new frame.
    glowna.mnupauza_Click();
    ASSERT_TRUE(waitForFrames(paused + 1));
    glowna.mnustop_Click();
    // Gives a reply already on its way time to arrive, so that it is in the count taken next and
    // does not look like a reading made after the stop.
    test::pumpFor(200);
    const int stopped = started.rows().RecordCount();
    test::pumpFor(700);
    EXPECT_EQ(started.rows().RecordCount(), stopped);
    EXPECT_TRUE(glowna.mnustart->Enabled());
    EXPECT_TRUE(glowna.mnuodczyt->Enabled());
}

// Start on an opened series file begins the new series on the live store, and the program then
// works on the live store: a Save that cannot replace its file afterwards keeps that series and
// says so, instead of taking it for the opened file, which needs no saving.
TEST_F(GlownaModesTest, StartOnAnOpenedSeriesFileBringsTheProgramBackToTheLiveStore) {
    SimulatedBalance balance;
    Glowna& glowna = start(balance);
    const QString file = started.folder.filePath("stara.ser");
    QFile::copy(qEnvironmentVariable("POMIAR_STORE_TEMPLATE"), file);
    // QFile::copy carries the permissions of its source over, so a read-only template would give a
    // file that the INSERT below could not write.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    db::DatabaseFile::open(file)->exec("INSERT INTO pomiary (Lp, Masa, Jm) VALUES (1, 5, 'g')");
    started.dialogs->answerFileDialog(file);
    glowna.mnuotworz_Click();
    ASSERT_TRUE(glowna.bolOldFile);

    started.dialogs->answerMessageBox(ui::vbNo);
    glowna.mnustart_Click();
    ASSERT_TRUE(started.waitForRows(1));
    glowna.mnustop_Click();
    EXPECT_FALSE(glowna.bolOldFile);

    // Keeps the series file open during the Save below, which makes it a file in use that the Save
    // cannot replace.
    const auto held = db::DatabaseFile::open(file);
    started.dialogs->answerFileDialog(file);
    started.dialogs->answerMessageBox(ui::vbOK);
    glowna.mnuzapisz_Click();
    EXPECT_GE(started.rows().RecordCount(), 1);
    EXPECT_EQ(started.dialogs->shown(ui::ScriptedDialogs::Kind::MessageBox).back().text,
              "Wybrany plik jest aktualnie uzywany!\r\nWybierz inny plik.");
}

TEST_F(GlownaModesTest, CycleWorkRecordsOnlyInsideItsWindowsAndEndsAfterTheLast) {
    SimulatedBalance balance;
    Glowna& glowna = start(balance);
    ProgramState& state = started.program.state;
    db::Recordset& windows = *glowna.data.Adodc4.recordset();
    // Two windows, in seconds from the start of the cycle, with a gap from 10 to 20. They have to
    // be stored before LoadFirstCycleWindow reads the first of them.
    for (const auto& [from, to] : {std::pair{0, 10}, std::pair{20, 30}}) {
        windows.AddNew();
        windows.setField("start", from);
        windows.setField("Stop", to);
        windows.Update();
    }
    CycleSettings::save(state, "Cykl", "1");
    CycleSettings::LoadFirstCycleWindow(state, glowna.data.Adodc4);
    // A period far longer than the test: every reading after the first is asked for here.
    glowna.lTim2 = 100000;
    const QDateTime t0(QDate(2026, 3, 14), QTime(10, 0, 0));
    // The lambda reads now by reference, so assigning to it moves the program's clock at once and
    // the test needs no real waiting.
    QDateTime now = t0;
    rt::setWallClockForTests([&] { return now; });

    glowna.mnustart_Click();
    ASSERT_TRUE(started.waitForRows(1));
    // Pairs of second and expected total. Start stores one row at second 0; 5 lies in the first
    // window and makes 2, 15 falls in the gap and stays at 2, 25 lies in the second window and
    // makes 3.
    const std::vector<std::pair<int, int>> readings = {{5, 2}, {15, 2}, {25, 3}};
    for (const auto& [second, rows] : readings) {
        now = t0.addSecs(second);
        // The wait is on frames, not rows, because the reading at second 15 is answered but adds
        // no row.
        const int before = frames;
        glowna.OdpytajWage();
        ASSERT_TRUE(waitForFrames(before + 1));
        EXPECT_EQ(started.rows().RecordCount(), rows) << second;
    }
    EXPECT_EQ(state.CyklZakres(1), 20);

    // Second 35 is past the last window, so this reading is not stored and ends the cycle with a
    // message. The answer is queued first because the message comes up while the reply is handled.
    now = t0.addSecs(35);
    started.dialogs->answerMessageBox(ui::vbOK);
    const int before = frames;
    glowna.OdpytajWage();
    ASSERT_TRUE(waitForFrames(before + 1));
    EXPECT_EQ(started.rows().RecordCount(), 3);
    ASSERT_FALSE(started.dialogs->shown().empty());
    EXPECT_EQ(started.dialogs->shown().back().text, state.Komunikaty[25]);
    EXPECT_EQ(started.dialogs->shown().back().style, 64);
    EXPECT_FALSE(glowna.Timer2->Enabled());
    EXPECT_TRUE(glowna.mnustart->Enabled());
    EXPECT_FALSE(glowna.mnuodczyt->Enabled());
    EXPECT_EQ(state.CzasStartu, 0);
    // The range is back at the first window, 0 to 10, as it was before Start.
    EXPECT_EQ(state.CyklZakres(1), 0);
    EXPECT_EQ(state.CyklZakres(2), 10);
}

// One link to run the streaming test over; name becomes the last part of the test's name.
struct StreamCase {
    const char* name;
    bool serial;
};

class StreamingTest : public GlownaModesTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(StreamingTest, TheStreamIsBufferedAndImportedWhenTheModeEnds) {
    std::unique_ptr<SimulatedBalance> balance;
    Glowna* glowna = nullptr;
    if (GetParam().serial) {
        balance = std::make_unique<SimulatedBalance>(
            test::ownDeviceFolder().filePath("com8"), QStringList{"--rate", "50"});
        ASSERT_TRUE(balance->ready());
        // Comm=8 matches the com8 device made above. start() handles TCP alone, so the frame
        // counter is connected by hand here.
        glowna = &started.startWith("Type=2\r\nComm=8\r\nSpeed=9600\r\n");
        QObject::connect(glowna->MSComm1, &CommControl::OnComm,
                         [this](const QString&, int, int, bool&) { ++frames; });
    } else {
        balance = std::make_unique<SimulatedBalance>(0, QStringList{"--rate", "50"});
        glowna = &start(*balance);
    }
    ASSERT_TRUE(glowna->MSComm1->CommOpen());
    ProgramState& state = started.program.state;

    glowna->mnuCiagla_Click();
    EXPECT_TRUE(glowna->mnuCiagla->Checked());
    // Eight line ends are the C1 acknowledgement and at least seven weighings, hence the minimum
    // of seven rows below.
    ASSERT_TRUE(test::waitUntil([&] { return state.BuforRamek.count("\r\n") >= 8; }, 10000));
    EXPECT_EQ(started.rows().RecordCount(), 0);
    EXPECT_EQ(state.BuforRamek.left(4), "C1\r\n");
    started.dialogs->answerMessageBox(ui::vbOK);
    glowna->mnuCiagla_Click();

    EXPECT_FALSE(state.TransmisjaCiagla);
    EXPECT_FALSE(glowna->mnuCiagla->Checked());
    EXPECT_TRUE(state.BuforRamek.isEmpty());
    const auto rows = stored();
    ASSERT_GE(rows.size(), 7u);
    // LpTekst runs one ahead of Lp: i = 0 expects Lp 1 with "2". A lost, repeated or reordered
    // frame breaks the pair at its index.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], std::make_tuple(static_cast<int>(i) + 1, QString::number(i + 2),
                                           QString("g")));
    EXPECT_EQ(state.Wartosci.UBound(), static_cast<int>(rows.size()));
    EXPECT_NEAR(state.Wartosci(1), 100.0, 0.01);

    // The balance was streaming until the mode ended; a frame stored late would show up as an
    // extra row.
    test::pumpFor(500);
    EXPECT_EQ(stored().size(), rows.size());
}

INSTANTIATE_TEST_SUITE_P(Links, StreamingTest,
                         ::testing::Values(StreamCase{"Tcp", false}, StreamCase{"Serial", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Continuous transmission ended while another program holds the store: the capture waits and
// the user is told; once the store is free every frame is stored once, in order, without the
// mode being ended again.
TEST_F(GlownaModesTest, AStreamEndedWhileAnotherProgramHoldsTheStoreIsStoredWholeOnceItIsFree) {
    SimulatedBalance balance(0, {"--rate", "50"});
    Glowna& glowna = start(balance);
    ProgramState& state = started.program.state;
    glowna.mnuCiagla_Click();
    ASSERT_TRUE(test::waitUntil([&] { return state.BuforRamek.count("\r\n") >= 20; }, 10000));
    test::OutsideSession other(started.folder.filePath("dane.mdb"));
    // The exclusive transaction keeps the program from writing to the store until the COMMIT
    // below.
    other.run("BEGIN EXCLUSIVE;");
    started.dialogs->answerMessageBox(ui::vbOK);
    glowna.mnuCiagla_Click();

    EXPECT_FALSE(state.TransmisjaCiagla);
    EXPECT_TRUE(state.FramesWaitForStore);
    EXPECT_EQ(started.rows().RecordCount(), 0);
    ASSERT_EQ(started.dialogs->shown().size(), 1u);
    EXPECT_TRUE(started.dialogs->shown()[0].text.startsWith(state.Komunikaty[39]));

    other.run("COMMIT;");
    ASSERT_TRUE(test::waitUntil([&] { return state.BuforRamek.isEmpty(); }, 20000));
    // Leaves time for a second import or a repeated message to appear before rows and dialogs are
    // counted.
    test::pumpFor(600);
    // Every frame but the acknowledgements of "C1" and "C0" is a weighing, stored once.
    const auto rows = stored();
    EXPECT_EQ(static_cast<int>(rows.size()), frames - 2);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i],
                  std::make_tuple(static_cast<int>(i) + 1, QString::number(i + 2), QString("g")));
    EXPECT_EQ(started.dialogs->shown().size(), 1u);
}

TEST_F(GlownaModesTest, LateAcknowledgementsOfAnEmptyModeAreNoWeighings) {
    // The delayed replies let the second click end the mode before the first acknowledgement
    // arrives, so both come in when the mode is already off.
    SimulatedBalance balance(0, {"--reply-delay", "300", "--ack-suffix", " A"});
    Glowna& glowna = start(balance);
    glowna.mnuCiagla_Click();
    glowna.mnuCiagla_Click();
    EXPECT_FALSE(started.program.state.TransmisjaCiagla);
    // Two frames, one acknowledgement for each click. No dialog answer is queued, since an empty
    // capture must end without a message.
    ASSERT_TRUE(waitForFrames(2));
    test::pumpFor(100);
    EXPECT_EQ(started.rows().RecordCount(), 0);
    EXPECT_TRUE(started.dialogs->shown().empty());
}

} // namespace
