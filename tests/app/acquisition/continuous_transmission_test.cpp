/*
 * Drives the continuous transmission mode from its start and stop command to the rows it leaves in
 * the table. Frames gather in three parallel texts of the shared state, one line per frame for its
 * content, date and time, and DodajPomiary turns those lines into numbered weighings. The fixture
 * fills these texts directly, except in the test that sends frames over a socket. Import and the
 * wait before it pump messages, so several tests use zero timers to act in the middle of them.
 * Scripted dialogs must be given their answer before the call that opens a box.
 */
#include "app/acquisition/continuous_transmission.h"

#include "app/acquisition/frame_processor.h"
#include "app/acquisition/link_commands.h"
#include "app/core/comm_control.h"
#include "app/core/live_store.h"
#include "app/core/pasek.h"
#include "platform/core/clock.h"
#include "platform/core/timestamp.h"
#include "platform/core/user_locale.h"
#include "platform/db/recordset.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/app/acquisition/acquisition_fixture.h"
#include "tests/support/controls_registration.h"
#include "tests/support/loopback_peer.h"
#include "tests/support/outside_program.h"
#include "tests/support/wait.h"

#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using test::StoredRow;

// A frame of continuous transmission as the balance lays it out by position.
QString frame(const QString& magnitude, const QString& unit = "g", const QString& sign = " ") {
    // The widths add up to 22 characters: one for the sign, two blanks, 15 for the magnitude and 4
    // for the unit. So frame("12.5", "kg", "-") is a minus, 13 blanks, 12.5, two blanks and kg.
    // rightJustified does not cut a longer text, so a magnitude over 15 characters would push the
    // unit out of its place.
    return sign + "  " + magnitude.rightJustified(15) + unit.rightJustified(4);
}

// Holds one complete set of collaborators for each test. The members are built in the order they
// are declared, so the state, link, progress form and flag handed to transmission must stay above
// it.
class ContinuousTransmissionTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture of the suite is built, so the constructor and the form's
    // controls can rely on the registration.
    static void SetUpTestSuite() { ASSERT_TRUE(test::registerBuiltControls()); }

    ContinuousTransmissionTest() {
        // The receive dates are texts of the user's short date format, as the start-up sets it.
        win32::SetLocaleInfoA(win32::LOCALE_USER_DEFAULT, win32::LOCALE_SSHORTDATE, "yyyy-MM-dd");
        // Texts 20 and 46 become the message and the title of the speed error box, which one test
        // compares word for word.
        f.state.Komunikaty[20] = "Blad predkosci transmisji!";
        f.state.Komunikaty[46] = "Blad";
        // Commands sent to the balance are recorded as DebugText calls of the window, and sent()
        // counts those, so the log has to be open.
        f.window.logOpen = true;
        // The Timer field counts seconds from this stamp: a frame received at 10:00:06 gets 6.
        f.state.CzasStartu = rt::ToTimeStamp(start);
    }

    // Buffers the frames as the frame routing does, each received at its time.
    void buffer(const QStringList& frames, QDateTime at = {}) {
        // Without a given time the first frame is received five seconds after the start, the
        // second six seconds after it, and so on.
        if (!at.isValid())
            at = start.addSecs(5);
        for (const QString& text : frames) {
            // The three texts grow together. Line n of each belongs to the same frame, and an
            // import that took a line from one of them alone would give later weighings a wrong
            // time.
            f.state.BuforRamek += text + "\r\n";
            f.state.BuforDat += rt::ShortDateText(at.date()) + "\r\n";
            f.state.BuforCzasow += rt::TimeText(at.time()) + "\r\n";
            at = at.addSecs(1);
        }
    }
    // Pairs the two numberings of a row: Lp runs on through the table, while LpTekst counts
    // frames, including those that gave no row.
    std::vector<std::pair<int, QString>> lpAndLpTekst() const {
        std::vector<std::pair<int, QString>> rows;
        for (const StoredRow& row : f.storedRows())
            rows.emplace_back(row.Lp, row.LpTekst);
        return rows;
    }
    // Puts a row into the table without going through an import, with just a number and a mass, so
    // that a test can choose the Lp the import has to continue from.
    void addRowWithLp(int lp) {
        db::Recordset& rows = *f.data.Adodc1.recordset();
        rows.AddNew();
        rows.setField("Lp", lp);
        rows.setField("Masa", 1.0);
        rows.Update();
    }
    // Compares whole entries, so the command has to match exactly, including the line end the log
    // adds.
    int sent(const QString& command) const {
        return static_cast<int>(f.window.calls.count("DebugText OUT" + command + "\r\n"));
    }

    QDateTime start{QDate(2026, 3, 14), QTime(10, 0, 0)};
    test::AcquisitionFixture f;
    ui::ScopedScriptedDialogs dialogs;
    CommControl comm;
    CommControl* MSComm1 = &comm;
    LinkCommands link{f.state, MSComm1, f.form.linkControls(), f.window};
    // The form is made by this function when it is needed. Tests read isLoaded() after an import
    // to see that the progress form has gone again, also after an error.
    ui::FormRef<Pasek> pasek{[this] { return std::make_unique<Pasek>(f.state); }};
    bool lastStable = false;
    ContinuousTransmission transmission{f.state,  f.data,     f.statistics,
                                        pasek,    link,       lastStable,
                                        f.form.transmissionControls(), f.window};
};

// Five frames but three weighings. Buffered with the default time, C1 is received at 10:00:05, the
// weighings at 10:00:06 to 10:00:08 and C0 at 10:00:09.
const QStringList kThreeWeighings = {"C1", frame("100.0012"), frame("100.0034"),
                                     frame("100.0056"), "C0"};

// C1 uses up number 1 of the frame count, so the weighings get Lp 1 to 3 but LpTekst 2 to 4.
TEST_F(ContinuousTransmissionTest, AcknowledgementsAreSkippedAndLpTekstCountsEveryFrame) {
    buffer(kThreeWeighings);
    transmission.DodajPomiary();
    EXPECT_EQ(lpAndLpTekst(),
              (std::vector<std::pair<int, QString>>{{1, "2"}, {2, "3"}, {3, "4"}}));
    const std::vector<StoredRow> rows = f.storedRows();
    EXPECT_DOUBLE_EQ(rows[0].Masa, 100.0012);
    EXPECT_EQ(rows[0].Jm, "g");
    EXPECT_EQ(rows[0].Nr_wagi, "1");
    EXPECT_EQ(rows[0].data, start.date().startOfDay());
    // The second line of the time buffer, since C1 took the first. A shift between the buffers
    // would show here.
    EXPECT_EQ(rows[0].Godzina.time(), QTime(10, 0, 6));
    // Day zero of the date type: the field holds a time of day without a date, and the date is in
    // the data field.
    EXPECT_EQ(rows[0].Godzina.date(), QDate(1899, 12, 30));
    EXPECT_EQ(rows[0].Timer, 6);
    EXPECT_TRUE(rows[0].status.isNull());
    EXPECT_TRUE(f.state.BuforRamek.isEmpty());
    EXPECT_TRUE(f.state.BuforDat.isEmpty());
    EXPECT_TRUE(f.state.BuforCzasow.isEmpty());
    EXPECT_EQ(f.state.Wartosci.UBound(), 3);
    EXPECT_DOUBLE_EQ(f.state.Wartosci(3), 100.0056);
    EXPECT_EQ(f.labels.captions.value(StatisticsLabel::lblLiczba), "3");
    EXPECT_FALSE(pasek.isLoaded());
}

// The existing row has Lp 7, so the import goes on with 8, 9 and 10, while LpTekst still starts
// from the buffer and gives 2, 3 and 4.
TEST_F(ContinuousTransmissionTest, RowsFollowTheLastLpOfTheTable) {
    addRowWithLp(7);
    buffer(kThreeWeighings);
    transmission.DodajPomiary();
    const auto rows = lpAndLpTekst();
    EXPECT_EQ(std::vector(rows.begin() + 1, rows.end()),
              (std::vector<std::pair<int, QString>>{{8, "2"}, {9, "3"}, {10, "4"}}));
}

TEST_F(ContinuousTransmissionTest, FramesAreReadByPosition) {
    f.form.ChMax->setValue(1);
    f.form.txtMax->setText("200");
    // Of seven frames the first, sixth and seventh are weighings. The two error replies and the
    // empty line hold no number, and 250.0 is above the limit of 200. The sixth is shorter than
    // the 22 character layout and is still read as 7.25 mg.
    buffer({frame("12.5", "kg", "-"), frame("ES"), "ES", "", frame("250.0"), "SI?   7.25   mg",
            frame("3.5")});
    transmission.DodajPomiary();
    const std::vector<StoredRow> rows = f.storedRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::make_pair(rows[0].Masa, rows[0].Jm), std::make_pair(-12.5, QString("kg")));
    EXPECT_EQ(std::make_pair(rows[1].Masa, rows[1].Jm), std::make_pair(7.25, QString("mg")));
    // Frames that are passed over still count, so the second stored row has number 6 and not 2.
    EXPECT_EQ(rows[1].LpTekst, "6");
    EXPECT_EQ(rows[2].LpTekst, "7");
}

TEST_F(ContinuousTransmissionTest, OneBufferedFrameIsASpeedErrorAndStaysBuffered) {
    buffer({"C1"});
    const QString buffered = f.state.BuforRamek;
    // The answer is queued first, because the box opens inside DodajPomiary.
    dialogs->answerMessageBox(ui::vbOK);
    transmission.DodajPomiary();
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].text, "Blad predkosci transmisji!");
    EXPECT_EQ(dialogs->shown()[0].title, "Blad");
    EXPECT_EQ(dialogs->shown()[0].style, 0);
    EXPECT_TRUE(f.storedRows().empty());
    EXPECT_EQ(f.state.BuforRamek, buffered);
    EXPECT_FALSE(pasek.isLoaded());

    // With the C1 left from the refused import the buffer now holds three frames. The weighings
    // get LpTekst 2 and 3, which shows that C1 was neither lost nor counted twice.
    buffer({frame("1.5"), frame("2.5")});
    transmission.DodajPomiary();
    EXPECT_EQ(lpAndLpTekst(), (std::vector<std::pair<int, QString>>{{1, "2"}, {2, "3"}}));
}

// The frames are received at 09:00:00 and 09:00:01, an hour before the series start. The
// difference would be about -3600 seconds, and the row gets 0 instead.
TEST_F(ContinuousTransmissionTest, AReceiveTimeBeforeTheSeriesStartCountsZeroSeconds) {
    buffer({frame("1.5"), frame("2.5")}, start.addSecs(-3600));
    transmission.DodajPomiary();
    const std::vector<StoredRow> rows = f.storedRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Timer, 0);
    EXPECT_EQ(rows[1].Timer, 0);
}

TEST_F(ContinuousTransmissionTest, AFailedRowStopsTheImportAndNoFrameIsWrittenTwice) {
    // The third frame differs in its unit, which fills all four places. The import stops at it
    // with the first two rows stored and 4.5 not yet tried.
    buffer({frame("1.5"), frame("2.5"), frame("3.5", "mg/l"), frame("4.5")});
    dialogs->answerMessageBox(ui::vbOK);
    transmission.DodajPomiary();
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_TRUE(dialogs->shown()[0].text.startsWith("Error "));
    // The number and description of the error in the middle are left open; the test fixes just the
    // start of the text and the procedure named at its end.
    EXPECT_TRUE(dialogs->shown()[0].text.endsWith(") in procedure DodajPomiary of Module Module1"));
    EXPECT_EQ(lpAndLpTekst(), (std::vector<std::pair<int, QString>>{{1, "1"}, {2, "2"}}));
    EXPECT_FALSE(f.state.BuforRamek.isEmpty());
    EXPECT_FALSE(pasek.isLoaded());

    buffer({frame("5.5")});
    transmission.DodajPomiary();
    // The next import goes on behind the failed frame. 3.5 keeps frame number 3 but gets no row,
    // so 4.5 and 5.5 are stored as Lp 3 and 4 with LpTekst 4 and 5.
    EXPECT_EQ(lpAndLpTekst(), (std::vector<std::pair<int, QString>>{
                                  {1, "1"}, {2, "2"}, {3, "4"}, {4, "5"}}));
    EXPECT_TRUE(f.state.BuforRamek.isEmpty());
}

// Another program holds the store when the import runs: no frame is passed over. The frames
// stay buffered, count as the series, and the user is told which weighings wait; once the store
// is free they are imported whole, each once.
TEST_F(ContinuousTransmissionTest, FramesTheHeldStoreRefusesStayBufferedAndAreImportedWholeLater) {
    // Opening line of the box that lists the waiting weighings.
    f.state.Komunikaty[39] = "Czekaja:";
    buffer(kThreeWeighings);
    const QString buffered = f.state.BuforRamek;
    test::OutsideSession other(f.folder.filePath("dane.mdb"));
    // An exclusive transaction on the same file keeps the program from writing until the COMMIT
    // below.
    other.run("BEGIN EXCLUSIVE;");
    dialogs->answerMessageBox(ui::vbOK);

    transmission.DodajPomiary();

    EXPECT_TRUE(f.storedRows().empty());
    EXPECT_EQ(f.state.BuforRamek, buffered);
    // The table is empty at this point, so it is the buffered frames that make this a series.
    EXPECT_TRUE(Module1::HoldsSeries(f.state, f.data));
    ASSERT_EQ(dialogs->shown().size(), 1u);
    const QString told = dialogs->shown()[0].text;
    // The list names the three weighings with their receive times and leaves out C1 and C0. The
    // engine's error follows on a line of its own.
    EXPECT_EQ(told, "Czekaja:\r\n10:00:06  100.0012 g; 10:00:07  100.0034 g; 10:00:08  "
                    "100.0056 g\r\n-2147467259  Could not update; currently locked.");
    EXPECT_FALSE(pasek.isLoaded());
    // Another try against the held store reports failure through its result. No second box opens,
    // as the count of one at the end confirms.
    EXPECT_FALSE(transmission.importWaitingFrames()) << "the store is still held";
    EXPECT_FALSE(pasek.isLoaded());

    other.run("COMMIT;");
    EXPECT_TRUE(transmission.importWaitingFrames());
    // The numbers are those of an undisturbed import, so the refused tries used up neither Lp nor
    // LpTekst.
    EXPECT_EQ(lpAndLpTekst(), (std::vector<std::pair<int, QString>>{{1, "2"}, {2, "3"}, {3, "4"}}));
    EXPECT_TRUE(f.state.BuforRamek.isEmpty());
    EXPECT_FALSE(f.state.FramesWaitForStore);
    EXPECT_EQ(dialogs->shown().size(), 1u);
}

TEST_F(ContinuousTransmissionTest, StartingDisablesTheFileCommandsAndAsksForFrames) {
    // The fixture has already set a start stamp; clearing it makes sure that the one checked below
    // comes from the command.
    f.state.CzasStartu = 0;
    // The clock stands 700 ms into the second, yet the stamp expected below is that of 10:00:00
    // exactly.
    f.setClock(QDateTime(start.date(), QTime(10, 0, 0, 700)));
    transmission.mnuCiagla_Click();
    for (ui::MenuItem* item : {f.form.mnunowa, f.form.mnuotworz, f.form.mnuzapisz,
                               f.form.mnudrukuj, f.form.mnuRaport, f.form.mnuwykres,
                               f.form.mnustart})
        EXPECT_FALSE(item->Enabled()) << item->objectName().toStdString();
    for (const char* key : {"nowa", "otworz", "zapisz", "drukuj", "raport", "wykres", "start"})
        EXPECT_FALSE(f.form.Toolbar1->Buttons(key)->Enabled()) << key;
    EXPECT_TRUE(f.form.mnuCiagla->Checked());
    ui::ToolbarButton* rozpocznij = f.form.Toolbar1->Buttons("rozpocznij");
    EXPECT_EQ(rozpocznij->Value(), 1);
    EXPECT_EQ(rozpocznij->Image(), 23);
    EXPECT_TRUE(f.state.TransmisjaCiagla);
    EXPECT_EQ(f.state.CzasStartu, rt::ToTimeStamp(start));
    EXPECT_TRUE(f.window.calls.contains("ShowFilm"));
    EXPECT_EQ(sent("C1"), 1);

    // The same command ends the mode. The buffer is empty, so nothing is imported and the controls
    // come back at once.
    transmission.mnuCiagla_Click();
    EXPECT_EQ(sent("C0"), 1);
    EXPECT_TRUE(f.window.calls.contains("UnloadFilm"));
    EXPECT_FALSE(f.form.mnuCiagla->Checked());
    EXPECT_FALSE(f.state.TransmisjaCiagla);
    EXPECT_EQ(rozpocznij->Value(), 0);
    EXPECT_EQ(rozpocznij->Image(), 21);
    EXPECT_TRUE(f.form.mnustart->Enabled());
    EXPECT_TRUE(f.form.Toolbar1->Buttons("zapisz")->Enabled());
}

// Runs the mode from both positions of the option. It is on while the mode runs, and afterwards it
// is back where the user had it.
TEST_F(ContinuousTransmissionTest, TheUnstableOptionIsOnlyOnDuringTheMode) {
    for (const bool before : {false, true}) {
        if (f.form.mnuStabilne->Checked() != before)
            link.mnuStabilne_Click();
        transmission.mnuCiagla_Click();
        EXPECT_TRUE(f.form.mnuStabilne->Checked()) << before;
        transmission.mnuCiagla_Click();
        EXPECT_EQ(f.form.mnuStabilne->Checked(), before);
    }
}

TEST_F(ContinuousTransmissionTest, EndingWithAnEmptyBufferNeitherWaitsNorImports) {
    transmission.mnuCiagla_Click();
    bool pumped = false;
    // A zero timer fires as soon as messages are pumped, so a flag that is still false proves the
    // command returned without waiting.
    QTimer::singleShot(0, [&] { pumped = true; });
    transmission.mnuCiagla_Click();
    EXPECT_FALSE(pumped);
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_FALSE(pasek.isLoaded());
    EXPECT_FALSE(f.state.TransmisjaCiagla);
}

TEST_F(ContinuousTransmissionTest, TheCommandAgainDuringTheImportDoesNotImportTwice) {
    transmission.mnuCiagla_Click();
    buffer(kThreeWeighings);
    int reentries = 0;
    // Fires whenever the import pumps messages, and so repeats the menu command while the first
    // one is still at work.
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, [&] {
        ++reentries;
        transmission.mnuCiagla_Click();
    });
    again.start(0);
    transmission.mnuCiagla_Click();
    again.stop();
    // Without at least one re-entry the checks below would pass without testing anything.
    EXPECT_GT(reentries, 0);
    EXPECT_EQ(lpAndLpTekst(),
              (std::vector<std::pair<int, QString>>{{1, "2"}, {2, "3"}, {3, "4"}}));
    EXPECT_EQ(sent("C0"), 1);
    EXPECT_FALSE(f.form.mnuCiagla->Checked());
}

TEST_F(ContinuousTransmissionTest, FramesArrivingDuringTheWaitAreImported) {
    transmission.mnuCiagla_Click();
    buffer({"C1", frame("1.5")});
    // This second half of the stream arrives when the ending command waits and pumps messages. The
    // import has to begin after that wait, or 2.5 would be missing from the rows.
    QTimer::singleShot(0, [&] { buffer({frame("2.5"), "C0"}); });
    transmission.mnuCiagla_Click();
    EXPECT_EQ(lpAndLpTekst(), (std::vector<std::pair<int, QString>>{{1, "2"}, {2, "3"}}));
}

// Frames the balance sends over the link while the import pumps messages are buffered behind the
// ones being imported; they stay buffered for the next import.
TEST_F(ContinuousTransmissionTest, FramesArrivingDuringTheImportStayForTheNextOne) {
    test::LoopbackPeer balance;
    FrameProcessor processor{f.state, f.data, f.statistics, f.labels, f.form.frameControls(),
                             f.window};
    int received = 0;
    // Takes the path of a real frame: bytes from the socket, OnComm, the frame processor, then the
    // three buffers. The count tells the test when both frames have come through.
    QObject::connect(&comm, &CommControl::OnComm,
                     [&](const QString& text, int count, int length, bool& clear) {
                         ++received;
                         processor.MSComm1_OnComm(text, count, length, clear);
                     });
    comm.setCommSource(1);
    comm.setNetRemoteHost("127.0.0.1");
    comm.setNetRemotePort(balance.port());
    comm.setCommOpen(true);
    // This local socket hides the fixture's link member for the rest of the test.
    QTcpSocket* link = balance.waitForClient();
    ASSERT_NE(link, nullptr);
    // Turns the mode on, so that the processor buffers the incoming frames instead of storing them
    // as single weighings.
    transmission.mnuCiagla_Click();
    buffer(kThreeWeighings);
    bool arrived = false;
    // The timer goes off inside DodajPomiary when it pumps messages, and waits there until both
    // frames are in. They are thus appended while the import is still running.
    QTimer::singleShot(0, [&] {
        link->write((frame("7.5") + "\r\n" + frame("8.5") + "\r\n").toLatin1());
        arrived = test::waitUntil([&] { return received == 2; });
    });

    transmission.DodajPomiary();
    ASSERT_TRUE(arrived);
    // Exactly the two new frames remain: the import removes what it has read and does not clear
    // the whole buffer.
    EXPECT_EQ(f.state.BuforRamek, frame("7.5") + "\r\n" + frame("8.5") + "\r\n");
    transmission.DodajPomiary();

    std::vector<double> masses;
    for (const StoredRow& row : f.storedRows())
        masses.push_back(row.Masa);
    EXPECT_EQ(masses, (std::vector<double>{100.0012, 100.0034, 100.0056, 7.5, 8.5}));
    EXPECT_TRUE(f.state.BuforRamek.isEmpty());
    EXPECT_TRUE(f.state.BuforDat.isEmpty());
    EXPECT_TRUE(f.state.BuforCzasow.isEmpty());
}

TEST(Czekaj, AWaitAcrossMidnightEndsAfterItsTime) {
    // Every reading of the clock moves it by 50 ms, so the second one already gives midnight. A
    // wait that compared times of day would see the time fall back to zero and not reach its end.
    QDateTime wall(QDate(2026, 3, 14), QTime(23, 59, 59, 900));
    rt::setWallClockForTests([&] {
        wall = wall.addMSecs(50);
        return wall;
    });
    const long long before = rt::TickCountMs();
    Module1::Czekaj(200);
    const long long waited = rt::TickCountMs() - before;
    // The clock function refers to a local variable, so it has to be taken out before the test
    // returns.
    rt::setWallClockForTests({});
    EXPECT_GE(waited, 200);
    // Leaves room for a slow machine but still catches a wait that goes on past midnight.
    EXPECT_LT(waited, 5000);
}

} // namespace
