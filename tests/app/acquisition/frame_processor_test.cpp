/*
 * Feeds balance frames to the frame processor's receive handler and checks where each ends up. A
 * frame is logged first, then goes to the continuous transmission buffer, to the liquid density
 * measurement or towards the table. On the way to the table it can be dropped for its form, the
 * mass limits, a pause or the cycle windows. A stored mass is followed by the statistics, the
 * chart, the description editor and the save reminder. A weighing the store refuses is logged and
 * lost if the disk is full, but waits in order if another program holds the file.
 */
#include "app/acquisition/frame_processor.h"

#include "app/core/live_store.h"
#include "platform/core/timestamp.h"
#include "platform/core/user_locale.h"
#include "platform/db/recordset.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/app/acquisition/acquisition_fixture.h"
#include "tests/support/full_disk.h"
#include "tests/support/log_capture.h"
#include "tests/support/outside_program.h"
#include "tests/support/wait.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

using test::StoredRow;

class FrameProcessorTest : public ::testing::Test {
protected:
    test::AcquisitionFixture f;
    // Works on the fixture's own state, data and controls, so a test changes a setting in f and
    // the next frame sees it.
    FrameProcessor processor{f.state, f.data, f.statistics, f.labels, f.form.frameControls(),
                             f.window};
    ui::ScopedScriptedDialogs dialogs;

    // Hands over one frame as one message with its own length, and checks that the handler leaves
    // the clear flag set.
    void receive(const QString& frame) {
        bool clear = true;
        processor.MSComm1_OnComm(frame, 1, static_cast<std::int32_t>(frame.size()), clear);
        EXPECT_TRUE(clear);
    }
    // Sets the clock before the frame comes in, since the handler takes the receive time from it.
    // The fixed clock then stays for later frames until it is set again.
    void receiveAt(int secondsAfterStart, const QString& frame) {
        f.setClock(start.addSecs(secondsAfterStart));
        receive(frame);
    }
    // A limit needs both the ticked box and its text. A ticked box with an empty text is a limit
    // of zero, not a missing one.
    void setLimit(ui::CheckBox* box, ui::TextBox* text, const QString& value) {
        box->setValue(1);
        text->setText(value);
    }

    QDateTime start{QDate(2026, 3, 14), QTime(10, 0, 0)};
};

// One frame with the settings it arrives under and the outcome expected. The with functions return
// a changed copy, so a case can be written as a single expression in the list below.
struct WeighingCase {
    const char* name;
    QString frame;
    // The stored mass and unit; none when the frame is dropped.
    std::optional<std::pair<double, QString>> stored;
    // Why a dropped frame was dropped, as its log line names it.
    QString dropReason;
    // Without a value the limit box is left alone; an empty string ticks it and leaves the text
    // empty, which is a case of its own.
    std::optional<QString> minLimit;
    std::optional<QString> maxLimit;
    bool reportOpen = false;

    WeighingCase withMin(const QString& limit) const {
        WeighingCase c = *this;
        c.minLimit = limit;
        return c;
    }
    WeighingCase withMax(const QString& limit) const {
        WeighingCase c = *this;
        c.maxLimit = limit;
        return c;
    }
    WeighingCase withReportOpen() const {
        WeighingCase c = *this;
        c.reportOpen = true;
        return c;
    }
};

WeighingCase Stored(const char* name, const QString& frame, double mass, const QString& unit) {
    return {name, frame, std::make_pair(mass, unit), {}, {}, {}};
}
// Leaves the stored pair empty, and the test takes that as the sign to expect no row and compare
// the log reason instead.
WeighingCase Dropped(const char* name, const QString& frame, const QString& reason) {
    return {name, frame, std::nullopt, reason, {}, {}};
}

// The reasons the frame log gives for the frames it dropped, one a line.
std::string dropReasons(const QStringList& lines) {
    // Turns "pomiar.frames: dropped a frame (paused)" into "paused". A line of another form is
    // kept whole, so an unexpected message makes the comparison fail instead of vanishing.
    QStringList reasons;
    for (const QString& line : lines) {
        const qsizetype open = line.indexOf(u'(');
        if (line.startsWith("pomiar.frames: dropped a frame (") && line.indexOf(')') > open)
            reasons << line.mid(open + 1, line.indexOf(')') - open - 1);
        else
            reasons << line;
    }
    return test::joined(reasons);
}

class FrameCases : public FrameProcessorTest, public ::testing::WithParamInterface<WeighingCase> {};

TEST_P(FrameCases, StoresTheMassAndUnitOrDropsTheFrameAndLogsWhy) {
    const WeighingCase& c = GetParam();
    // Has to be in place before the frame arrives, since the reason for a drop can be seen nowhere
    // else.
    test::LogCapture log("pomiar.frames=true");
    if (c.minLimit)
        setLimit(f.form.ChMin, f.form.txtMin, *c.minLimit);
    if (c.maxLimit)
        setLimit(f.form.ChMax, f.form.txtMax, *c.maxLimit);
    f.state.RaportOtwarty = c.reportOpen;

    receive(c.frame);

    const std::vector<StoredRow> rows = f.storedRows();
    if (!c.stored) {
        // The row details are evaluated only when the check fails, that is when there is a first
        // row to show.
        EXPECT_TRUE(rows.empty()) << rows.front().Masa << " " << rows.front().Jm.toStdString();
        EXPECT_EQ(dropReasons(log.lines()), c.dropReason.toStdString());
        return;
    }
    // A stored frame must leave no line in the frame log, so storing and reporting a drop exclude
    // each other.
    EXPECT_EQ(test::joined(log.lines()), "");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::make_pair(rows[0].Masa, rows[0].Jm), *c.stored);
}

const QString kCrLf = "\r\n";

// The mass ends at a comma but the limits read it as a decimal point: "12,5 g" is stored as 12,
// yet passes a maximum of 12.6 and fails one of 12.4. The unit is the last two characters, so
// "12.5g" gives "5g". For the length, 4 digits and point, 22 blanks, 2 unit characters and the
// line end make 30 and pass; one blank more is too long. C0 and C1 drop a frame only when no
// weighing comes with them. An open report window lets an empty line and a labelled one through as
// mass 0.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameCases,
    ::testing::Values(
        Stored("StatusTokensAndBlanksGo", "SI ?    12.3456 g\r\n", 12.3456, "g"),
        Stored("BlanksInsideTheNumberAreSkipped", "-   0.50 kg\r\n", -0.5, "kg"),
        Stored("CommaEndsTheMassButTheLimitReadsItAsDecimal", "12,5 g\r\n", 12, "g")
            .withMax("12.6"),
        Dropped("LimitReadsTheCommaAsDecimalPoint", "12,5 g\r\n", "above the upper limit")
            .withMax("12.4"),
        Dropped("BareNumberHasNoUnit", "  1250\r\n", "no unit after the number"),
        Stored("OneCharacterUnitAfterABlank", "12.5 g\r\n", 12.5, "g"),
        Stored("UnitWithoutABlankTakesTheLastDigit", "12.5g\r\n", 12.5, "5g"),
        Stored("TwentyEightCharactersBeforeCrLfPass", "12.5" + QString(22, ' ') + "kg\r\n", 12.5,
               "kg"),
        Dropped("TwentyNineCharactersBeforeCrLfAreTooLong", "12.5" + QString(23, ' ') + "kg\r\n",
                "longer than 30 characters"),
        Dropped("ErrorFrameDropped", "ES\r\n", "empty or the balance's error reply"),
        Dropped("ErrorFrameDroppedWithTheReportOpen", "ES\r\n",
                "empty or the balance's error reply")
            .withReportOpen(),
        Dropped("LoneCrLfDropped", "\r\n", "nothing before the line end"),
        Stored("LoneCrLfStoredWithTheReportOpen", "\r\n", 0, "?").withReportOpen(),
        Dropped("LabelLineDropped", "Net: 12.5 g\r\n", "a labelled line"),
        Stored("LabelLineStoredWithTheReportOpen", "Net: 12.5 g\r\n", 0, "g").withReportOpen(),
        Stored("TimePrefixCutAway", "12:30 12.5 g\r\n", 12.5, "g"),
        Stored("MassEqualToTheUpperLimitAccepted", "12.6 g\r\n", 12.6, "g").withMax("12.6"),
        Stored("MassEqualToTheLowerLimitAccepted", "12.6 g\r\n", 12.6, "g").withMin("12,6"),
        Dropped("MassBelowTheLowerLimitDropped", "12.5 g\r\n", "below the lower limit")
            .withMin("12.6"),
        Dropped("EmptyUpperLimitCountsAsZero", "0.1 g\r\n", "above the upper limit").withMax(""),
        Stored("NegativeMassPassesAnEmptyUpperLimit", "-0.1 g\r\n", -0.1, "g").withMax(""),
        Stored("PercentMassIsTheNumberBeforeIt", "45.5 %\r\n", 45.5, "%"),
        Dropped("FirstCharacterAboveAsciiDropped",
                QString::fromUtf8("\u0105"
                                  "12 g\r\n"),
                "first character outside codes 8 to 126"),
        Dropped("ControlCharacterFirstDropped",
                "\x01"
                "12 g\r\n",
                "first character outside codes 8 to 126"),
        Dropped("LateAcknowledgementOfTheEndOfStreamingDropped", "C0 A\r\n",
                "an acknowledgement of C0 or C1"),
        Dropped("LateAcknowledgementOfStreamingDropped", "C1 A\r\n",
                "an acknowledgement of C0 or C1"),
        Dropped("AcknowledgementWithAnotherStatusWordDropped", "C1 I\r\n",
                "an acknowledgement of C0 or C1"),
        Stored("WeighingCarryingTheStreamingTokenKeepsItsMass", "C1    12.5 g\r\n", 12.5, "g"),
        Stored("WeighingCarryingTheEndOfStreamingTokenKeepsItsMass", "SI C0 ? -3.25 kg\r\n", -3.25,
               "kg"),
        Dropped("NulInsideTheNumberDropped", QString("10") + QChar(0) + ".5 g\r\n", "holds a NUL"),
        Dropped("NulBeforeTheUnitDropped", QString("10.5 ") + QChar(0) + "g\r\n", "holds a NUL")),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameProcessorTest, AStoredRowCarriesItsTenFields) {
    f.state.NrWagi = "7";
    f.setClock(start);
    receive("12.5 g\r\n");
    // The first frame set the series start, so this one, 42 seconds later, gets Timer 42 and the
    // first keeps 0.
    f.setClock(start.addSecs(42));
    receive("13.5 g\r\n");

    const std::vector<StoredRow> rows = f.storedRows();
    ASSERT_EQ(rows.size(), 2u);
    const StoredRow& row = rows[1];
    EXPECT_EQ(row.Lp, 2);
    // The date field holds midnight of the day, whereas Godzina here keeps the full date and time.
    EXPECT_EQ(row.data, QDateTime(start.date(), QTime(0, 0)));
    EXPECT_EQ(row.Godzina, start.addSecs(42));
    EXPECT_EQ(row.Timer, 42);
    EXPECT_EQ(row.Nr_wagi, "7");
    EXPECT_DOUBLE_EQ(row.Masa, 13.5);
    EXPECT_EQ(row.Jm, "g");
    EXPECT_EQ(row.LpTekst, "2");
    EXPECT_EQ(row.Opis, " ");
    EXPECT_TRUE(row.status.isNull());
    EXPECT_EQ(rows[0].Timer, 0);
    EXPECT_EQ(f.state.CzasStartu, rt::ToTimeStamp(start));
    EXPECT_EQ(f.state.Wartosci.items(), (std::vector<double>{12.5, 13.5}));
    EXPECT_EQ(f.labels.caption(StatisticsLabel::lblLiczba), "2");
    EXPECT_EQ(f.data.Adodc1.recordset()->AbsolutePosition(), 2);
    // The grid counts its rows from zero and the recordset from one, so both mean the second row.
    EXPECT_EQ(f.form.DataGrid1->Row(), 1);
    EXPECT_EQ(f.data.Adodc3.recordset()->RecordCount(), 2);
}

TEST_F(FrameProcessorTest, StatisticsFollowOnlyWhileTheBoxIsTickedAndTheChartIsRedrawnWhenOpen) {
    f.form.Check1->setValue(0);
    receive("1 g\r\n");
    receive("2 g\r\n");
    EXPECT_EQ(f.labels.caption(StatisticsLabel::lblLiczba), "");
    f.form.Check1->setValue(1);
    f.state.WykresOtwarty = true;
    receive("3 g\r\n");
    // The count is 3 and not 1: masses are collected while the box is unticked, and just the
    // labels are left alone.
    EXPECT_EQ(f.labels.caption(StatisticsLabel::lblLiczba), "3");
    // One redraw for three frames, because the chart was marked open just before the last.
    EXPECT_EQ(f.window.calls, QStringList{"UstawWykres"});
}

// A percentage cannot be put into statistics with grams. The labels are cleared at the first one
// and stay empty, but all four weighings are still stored.
TEST_F(FrameProcessorTest, PercentWeighingsBlankTheStatisticsAndKeepThemBlank) {
    receive("1 g\r\n");
    receive("2 g\r\n");
    ASSERT_EQ(f.labels.caption(StatisticsLabel::lblLiczba), "2");
    receive("45.5 %\r\n");
    EXPECT_EQ(f.labels.caption(StatisticsLabel::lblLiczba), "");
    receive("46 %\r\n");
    EXPECT_EQ(f.labels.caption(StatisticsLabel::lblLiczba), "");
    EXPECT_EQ(f.storedRows().size(), 4u);
}

// ES gives no weighing, yet the report receives it, and both frames arrive with their line ends
// and status words. The report is therefore served before any check or cutting of the text.
TEST_F(FrameProcessorTest, TheReportWindowGetsEveryFrameFirstAndUnchanged) {
    f.state.RaportOtwarty = true;
    receive("ES\r\n");
    receive("SI 1 g\r\n");
    EXPECT_EQ(f.window.calls, QStringList({"AppendToReport ES\r\n", "AppendToReport SI 1 g\r\n"}));
}

TEST_F(FrameProcessorTest, CycleWindowsInOrderStoreInsideAndEndAfterTheLast) {
    test::LogCapture log("pomiar.frames=true");
    f.startCycleWork({{0, 10}, {20, 30}});
    // The windows count seconds from this stamp. Set here, it makes second 5 fall into the first
    // window instead of letting the first frame start the series.
    f.state.CzasStartu = rt::ToTimeStamp(start);
    dialogs->answerMessageBox(ui::vbOK);

    receiveAt(5, "5 g\r\n");
    // Second 15 is past the first window and before the second. The frame is dropped, but it moves
    // the current window on, as the value 20 shows.
    receiveAt(15, "15 g\r\n");
    EXPECT_EQ(f.state.CyklZakres(1), 20);
    receiveAt(25, "25 g\r\n");
    // Switched on by hand, so that the check below sees the processor switch it off when the cycle
    // ends.
    f.form.Timer2->setEnabled(true);
    receiveAt(35, "35 g\r\n");

    std::vector<double> masses;
    for (const StoredRow& row : f.storedRows())
        masses.push_back(row.Masa);
    EXPECT_EQ(masses, (std::vector<double>{5, 25}));
    // One line each for seconds 15 and 35; the frame that ends the cycle is itself not stored.
    EXPECT_EQ(dropReasons(log.lines()), "outside the cycle windows\noutside the cycle windows");
    EXPECT_FALSE(f.form.Timer2->Enabled());
    EXPECT_EQ(f.window.calls, QStringList{"mnustop_Click"});
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].text, "Zakonczono prace cyklu.");
    EXPECT_EQ(dialogs->shown()[0].style, 64);
}

// Windows are taken in table order. At seconds 5 and 8 the first one, 20 to 30, is still to come,
// so the processor stays on it and does not look at the second, although that one would fit.
TEST_F(FrameProcessorTest, AnEarlierWindowAfterALaterOneIsNeverReached) {
    f.startCycleWork({{20, 30}, {0, 10}});
    f.state.CzasStartu = rt::ToTimeStamp(start);
    receiveAt(5, "5 g\r\n");
    receiveAt(8, "8 g\r\n");
    EXPECT_TRUE(f.storedRows().empty());
    EXPECT_EQ(f.state.CyklZakres(1), 20);
}

TEST_F(FrameProcessorTest, ACycleWindowWithoutAValueEndsCycleWork) {
    f.startCycleWork({{0, 10}});
    db::Recordset& cykl = *f.data.Adodc4.recordset();
    // Adding a row moves the current position, so it is remembered here and put back; the run then
    // still begins with the first window.
    const int position = cykl.AbsolutePosition();
    cykl.AddNew();
    cykl.setField("start", 20);
    cykl.Update();
    cykl.setAbsolutePosition(position);
    f.state.CzasStartu = rt::ToTimeStamp(start);
    dialogs->answerMessageBox(ui::vbOK);
    // Second 25 is past the window 0 to 10. The next row has a start but no end, and that finishes
    // the cycle just as running out of rows does.
    receiveAt(25, "25 g\r\n");
    EXPECT_TRUE(f.storedRows().empty());
    EXPECT_EQ(f.window.calls, QStringList{"mnustop_Click"});
    EXPECT_EQ(dialogs->shown().size(), 1u);
}

TEST_F(FrameProcessorTest, TheCycleGateIsOpenOutsideAutomaticWork) {
    f.startCycleWork({{20, 30}});
    // An enabled start command means that no automatic work is running. The windows then do not
    // apply, and a frame at second 5 is stored although the window begins at 20.
    f.form.mnustart->setEnabled(true);
    f.state.CzasStartu = rt::ToTimeStamp(start);
    receiveAt(5, "5 g\r\n");
    EXPECT_EQ(f.storedRows().size(), 1u);
}

TEST_F(FrameProcessorTest, PausedAutomaticWorkDropsFrames) {
    test::LogCapture log("pomiar.frames=true");
    // The pressed pause button is itself the state the processor reads; releasing it is enough for
    // the next frame to be stored.
    f.form.Toolbar1->Buttons("pauza")->setValue(1);
    receive("1 g\r\n");
    EXPECT_EQ(dropReasons(log.lines()), "paused");
    f.form.Toolbar1->Buttons("pauza")->setValue(0);
    receive("2 g\r\n");
    ASSERT_EQ(f.storedRows().size(), 1u);
    EXPECT_EQ(f.storedRows()[0].Masa, 2);
}

TEST_F(FrameProcessorTest, FramesAreLoggedInEveryModeBeforeTheyAreRouted) {
    f.window.logOpen = true;
    f.state.TransmisjaCiagla = true;
    f.state.PomiarCieczy = true;
    receive("1 g\r\n");
    f.state.TransmisjaCiagla = false;
    receive("2 g\r\n");
    // With both modes on, continuous transmission wins: the first frame is logged but not handed
    // to the density measurement. The second is handed on once that mode is off, and neither gives
    // a row.
    EXPECT_EQ(f.window.calls, QStringList({"DebugText IN 1 g\r\n", "DebugText IN 2 g\r\n",
                                           "HandToLiquidDensity 2 g\r\n"}));
    EXPECT_TRUE(f.form.tmrCiecze->Enabled());
    EXPECT_TRUE(f.storedRows().empty());
}

TEST_F(FrameProcessorTest, ContinuousTransmissionBuffersFramesWithTheirDateAndTime) {
    f.state.TransmisjaCiagla = true;
    f.state.PomiarCieczy = true;
    // Pause and liquid density are switched on as well, to show that neither keeps frames from
    // being buffered.
    f.form.Toolbar1->Buttons("pauza")->setValue(1);
    f.setClock(QDateTime(QDate(2026, 3, 14), QTime(10, 5, 7)));
    receive("1 g\r\n");
    receive("2 g\r\n");
    EXPECT_EQ(f.state.BuforRamek, "1 g\r\n2 g\r\n");
    const QString date = rt::ShortDateText(QDate(2026, 3, 14)) + "\r\n";
    const QString time = rt::TimeText(QTime(10, 5, 7)) + "\r\n";
    // Each frame adds its own date and time line even when they are equal. The import matches the
    // three texts by line, so a missing repeat would shift the rest.
    EXPECT_EQ(f.state.BuforDat, date + date);
    EXPECT_EQ(f.state.BuforCzasow, time + time);
    EXPECT_TRUE(f.storedRows().empty());
    EXPECT_FALSE(f.form.tmrCiecze->Enabled());
}

TEST_F(FrameProcessorTest, AManualReadingOpensTheDescriptionEditorOnTheNewRow) {
    f.state.PomiarShowNote = true;
    // The start command is enabled here, so the reading counts as manual and the editor opens on
    // the row just stored.
    dialogs->answerInputBox(QString("probka A"));
    receive("1 g\r\n");
    EXPECT_EQ(f.storedRows()[0].Opis, "probka A");

    // In automatic work the editor stays closed, so unattended weighings are not held up by an
    // input box.
    f.form.mnustart->setEnabled(false);
    receive("2 g\r\n");
    EXPECT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(f.storedRows()[1].Opis, " ");
}

TEST_F(FrameProcessorTest, TheSaveReminderShowsOnceTheRowsOutnumberTheGridLines) {
    f.state.PomiarShowSave = true;
    // The form has to be shown for the grid to have a real number of visible lines.
    f.form.Show();
    int rows = 0;
    // Adds weighings until the reminder appears; the bound of 200 stops the loop if it does not.
    while (dialogs->shown().empty() && rows < 200) {
        dialogs->answerMessageBox(ui::vbOK);
        receive("1 g\r\n");
        ++rows;
    }
    EXPECT_GT(f.form.DataGrid1->VisibleRows(), 1);
    // With ten visible lines, for example, the tenth weighing still fits and the eleventh brings
    // the reminder.
    EXPECT_EQ(rows, f.form.DataGrid1->VisibleRows() + 1);
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].text, "Zapisz pomiary");
    EXPECT_EQ(dialogs->shown()[0].style, 0);
}

TEST_F(FrameProcessorTest, ARunTimeErrorIsLoggedAndProcessingGoesOn) {
    // Breaks one data control on purpose. Each frame then raises an error after its weighing is
    // safely in the table, and the statistics still follow.
    f.data.Adodc3.setRecordSource("select * from nosuchtable;");
    receive("1 g\r\n");
    receive("2 g\r\n");
    EXPECT_EQ(f.storedRows().size(), 2u);
    EXPECT_EQ(f.labels.caption(StatisticsLabel::lblLiczba), "2");
    const QStringList lines = f.errorLog().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // The fields of a log line are split by semicolons and counted from zero, so these are the
    // third and fourth: the form and the procedure.
    EXPECT_EQ(lines[0].section(';', 2, 3), "Glowna;Timer1_Timer");
}

TEST_F(FrameProcessorTest, ARowTheTableRefusesLeavesTheMassesAndStatisticsOfTheStoredRows) {
    receive("1 g\r\n");
    receive("3 g\r\n");
    {
        // The disk counts as full until the end of this block, and the frame after it finds space
        // again.
        test::FullDisk full;
        dialogs->answerMessageBox(ui::vbOK);
        receive("50 g\r\n");
    }
    EXPECT_EQ(f.storedRows().size(), 2u);
    EXPECT_EQ(f.state.Wartosci.items(), std::vector<double>({1.0, 3.0}));
    // The maximum would show 50 if the mass were added before the row was stored. Keeping this
    // order leaves the list of masses equal to the rows of the table.
    EXPECT_EQ(f.labels.caption(StatisticsLabel::lblMax), "3.0000");
    EXPECT_EQ(f.errorLog().split("\r\n", Qt::SkipEmptyParts).size(), 1);
    receive("5 g\r\n");
    EXPECT_EQ(f.storedRows().size(), 3u);
    EXPECT_EQ(f.state.Wartosci.items(), std::vector<double>({1.0, 3.0, 5.0}));
}

TEST_F(FrameProcessorTest, WeighingsTheStoreRefusesAreToldOncePerRunOfRefusalsAndEachIsLogged) {
    test::LogCapture log("pomiar.frames=true");
    const QString store = f.folder.filePath("dane.mdb");
    {
        test::FullDisk full;
        dialogs->answerMessageBox(ui::vbOK);
        // Three refusals in a row make one run: three error lines and three drop lines, but a
        // single box.
        for (const char* frame : {"1 g\r\n", "2 g\r\n", "3 g\r\n"})
            receive(frame);
    }
    EXPECT_TRUE(dialogs->shown().empty()) << "a box opened inside the frame handler";
    // The box is opened later from the message loop, so the handler can return and take the next
    // frame without waiting for the user.
    ASSERT_TRUE(test::waitUntil([&] { return !dialogs->shown().empty(); }));
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_TRUE(dialogs->shown()[0].text.contains(store)) << dialogs->shown()[0].text.toStdString();
    EXPECT_TRUE(dialogs->shown()[0].text.contains("disk is full"));
    EXPECT_EQ(dialogs->shown()[0].style, ui::vbCritical);
    const QStringList lines = f.errorLog().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].endsWith("disk is full.")) << lines[2].toStdString();
    EXPECT_EQ(dropReasons(log.lines()), test::joined(QStringList(3, "the store refused the row")));

    // A stored weighing ends the run of refusals, so the next refusal is told again. The count of
    // one also shows that the three refused weighings were not kept for later.
    receive("4 g\r\n");
    EXPECT_EQ(f.storedRows().size(), 1u) << "storing resumes once there is space";
    test::FullDisk fullAgain;
    dialogs->answerMessageBox(ui::vbOK);
    receive("5 g\r\n");
    EXPECT_TRUE(test::waitUntil([&] { return dialogs->shown().size() == 2u; }))
        << "a new run of refusals is told again";
    // Gives a surplus box the chance to open before the count is checked.
    test::pumpFor(50);
    EXPECT_EQ(dialogs->shown().size(), 2u);
}

// Another program holds the store's file longer than the engine waits for it. The weighings of
// the frames that come meanwhile wait in order and the frame handler returns for each without a
// box; the user is told once, from outside the handler. Once the file is free every weighing is
// on disk in order, with its own time and number, and the masses and statistics follow them.
TEST_F(FrameProcessorTest,
       WeighingsWhileAnotherProgramHoldsTheFileWaitAndAreStoredInOrderOnceFree) {
    const QString store = f.folder.filePath("dane.mdb");
    constexpr int kWeighings = 6;
    // Stored before the file is taken, so the waiting weighings have to continue its numbering and
    // its series start.
    receiveAt(0, "1 g\r\n");
    dialogs->answerMessageBox(ui::vbOK);
    {
        test::OutsideSession other(store);
        other.run("BEGIN EXCLUSIVE;");
        for (int second = 1; second < kWeighings; ++second) {
            // Second s brings the mass s + 1, which lets the checks below compute mass, time and
            // number from the row index.
            receiveAt(second, QString::number(second + 1) + " g\r\n");
            EXPECT_TRUE(dialogs->shown().empty()) << "a box opened inside the frame handler";
        }
        ASSERT_TRUE(test::waitUntil([&] { return !dialogs->shown().empty(); }));
        EXPECT_EQ(dialogs->shown()[0].text, "-2147467259  Could not update; currently locked.");
        // Waiting weighings are not yet part of the masses; they join when their rows are stored.
        EXPECT_EQ(f.state.Wartosci.items(), std::vector<double>({1.0}));
        other.run("COMMIT;");
    }
    // No further frame arrives after the file is released, so the waiting weighings have to be
    // tried again by the program itself.
    ASSERT_TRUE(test::waitUntil([&] { return f.storedRows().size() == kWeighings; }, 20000));

    const std::vector<StoredRow> rows = f.storedRows();
    for (int i = 0; i < kWeighings; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].Lp, i + 1);
        EXPECT_EQ(rows[i].LpTekst, QString::number(i + 1));
        EXPECT_EQ(rows[i].Masa, i + 1.0);
        // The time of receipt, not of the later storing, which shows that it is kept with the
        // waiting weighing.
        EXPECT_EQ(rows[i].Godzina, start.addSecs(i));
        EXPECT_EQ(rows[i].Timer, i);
    }
    EXPECT_EQ(test::outsideSql(store, "SELECT group_concat(Masa, ' ') FROM pomiary;"),
              "1.0 2.0 3.0 4.0 5.0 6.0");
    EXPECT_EQ(f.state.Wartosci.items(), std::vector<double>({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(f.labels.caption(StatisticsLabel::lblLiczba), "6");
    EXPECT_TRUE(f.state.WaitingWeighings.empty());
    EXPECT_EQ(dialogs->shown().size(), 1u);
}

// A file opened while another program writes to it keeps its rollback journal, and a program
// that then takes it keeps this one from even reading it. A weighing whose row reached the file
// just before that is stored: it does not wait for the store, and once the file is free it is
// in the file once.
TEST_F(FrameProcessorTest, ARowInTheFileBeforeAnotherProgramTakesItIsNotStoredAgain) {
    const QString path = f.folder.filePath("seria.ser");
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("POMIAR_STORE_TEMPLATE"), path));
    test::OutsideSession other(path);
    // Held while the data controls open the file, which brings about the journal state described
    // above. It is released before the weighing arrives.
    other.run("BEGIN IMMEDIATE;");
    // All three controls move to the new file together, because storing a weighing works with more
    // than one of them.
    for (db::DataControl* control : {&f.data.Adodc1, &f.data.Adodc2, &f.data.Adodc3}) {
        control->setConnectionString(Module1::ConnectionText(path));
        control->Refresh();
    }
    other.run("COMMIT;");
    bool taken = false;
    // Takes the file right after the program's first write. The flag keeps later writes from
    // beginning a second transaction on the same session.
    db::setAfterWriteForTests([&] {
        if (!taken)
            other.run("BEGIN EXCLUSIVE;");
        taken = true;
    });
    dialogs->answerMessageBox(ui::vbOK);
    receive("1 g\r\n");
    // The hook refers to local variables, so it is removed as soon as the frame is handled.
    db::setAfterWriteForTests({});
    ASSERT_TRUE(taken);
    other.run("COMMIT;");

    ASSERT_TRUE(test::waitUntil([&] { return f.state.WaitingWeighings.empty(); }, 20000));
    // Goes on pumping so that a late retry, if there were one, would have time to add its second
    // row before the check.
    test::pumpFor(600);
    EXPECT_EQ(test::outsideSql(path, "SELECT group_concat(Masa, ' ') FROM pomiary;"), "1.0");
    EXPECT_EQ(f.state.Wartosci.items(), std::vector<double>({1.0}));
}

// Frames of continuous transmission that wait for the store came first: a weighing that comes
// meanwhile waits behind them and is stored once they are in, tried again without a new frame.
TEST_F(FrameProcessorTest, AWeighingWaitsBehindBufferedFramesThatWaitForTheStore) {
    f.state.FramesWaitForStore = true;
    bool free = false;
    // Stands in for the import of buffered frames: it reports success and clears the waiting flag
    // once the test sets free.
    f.window.importing = [&] {
        f.state.FramesWaitForStore = !free;
        return free;
    };
    receive("1 g\r\n");
    EXPECT_TRUE(f.storedRows().empty());
    // The store itself is not held here; the weighing waits purely because older frames have not
    // been imported yet.
    EXPECT_EQ(f.state.WaitingWeighings.size(), 1u);

    // Nothing but this flag changes, so the row that follows comes from a retry and not from a new
    // frame.
    free = true;
    ASSERT_TRUE(test::waitUntil([&] { return f.storedRows().size() == 1; }, 10000));
    EXPECT_TRUE(f.state.WaitingWeighings.empty());
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(FrameProcessorTest, AFieldValueTheTableRefusesIsLeftOutAndTheWeighingStored) {
    // Neither text is accepted as the balance number. The field is left out with one line in the
    // error log, and the mass and unit are stored all the same.
    for (const QString& balance : {QString("123"), QString()}) {
        f.state.NrWagi = balance;
        receive("5 g\r\n");
    }
    const std::vector<StoredRow> rows = f.storedRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Masa, 5.0);
    EXPECT_EQ(rows[1].Jm, "g");
    EXPECT_TRUE(rows[0].Nr_wagi.isEmpty());
    EXPECT_EQ(f.errorLog().split("\r\n", Qt::SkipEmptyParts).size(), 2);
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(FrameProcessorTest, ANumberTooLargeForADoubleIsNoWeighingAndIsLogged) {
    // 1e999 is beyond the range of a double and is refused with a log line instead of being stored
    // as infinity. The largest finite double, used next, passes unchanged and adds a row.
    receive("1e999 g\r\n");
    EXPECT_TRUE(f.storedRows().empty());
    EXPECT_EQ(f.errorLog().split("\r\n", Qt::SkipEmptyParts).size(), 1);
    receive("1.7976931348623157e308 g\r\n");
    ASSERT_EQ(f.storedRows().size(), 1u);
    EXPECT_EQ(f.storedRows()[0].Masa, 1.7976931348623157e308);
}

} // namespace
