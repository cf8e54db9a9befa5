#include "app/series/series_commands.h"

#include "platform/core/user_locale.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/shell/shell.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/mouse_pointer.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/app/series/series_fixture.h"
#include "tests/support/forked_copy.h"
#include "tests/support/full_disk.h"
#include "tests/support/outside_program.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

namespace {

using Kind = ui::ScriptedDialogs::Kind;
using Shown = ui::ScriptedDialogs::Shown;

class SeriesCommandsTest : public ::testing::Test, public test::SeriesFixture {
protected:
    SeriesCommandsTest() {
        auto recording = std::make_unique<shell::RecordingShell>();
        shell = recording.get();
        previousShell = shell::setBackend(std::move(recording));
    }
    ~SeriesCommandsTest() override { shell::setBackend(std::move(previousShell)); }

    std::vector<Shown> boxes() const { return dialogs->shown(Kind::MessageBox); }
    std::vector<Shown> fileDialogs() const { return dialogs->shown(Kind::FileDialog); }
    void saveAs(const QString& name) {
        dialogs->answerFileDialog(folder.filePath(name));
        commands.mnuzapisz_Click();
    }

    ui::ScopedScriptedDialogs dialogs;
    shell::RecordingShell* shell;
    std::unique_ptr<shell::Backend> previousShell;
    ui::CommonDialog CommonDialog1;
    bool bolOldFile = false;
    SeriesCommands commands{context, CommonDialog1, bolOldFile};
};

TEST_F(SeriesCommandsTest, SaveAsSeriesFileThenOpenBringsBackTheRowsTheReportAndTheMasses) {
    weigh({{12.5}, {13.5}, {14.5}});
    addReport("dane.mdb", "raport kalibracji");

    dialogs->answerFileDialog(folder.filePath("seria.ser"));
    EXPECT_EQ(commands.mnuzapisz_Click(), SaveOutcome::SavedSeriesMayEnd);

    ASSERT_EQ(fileDialogs().size(), 1u);
    const ui::FileDialogRequest save = fileDialogs()[0].file;
    EXPECT_EQ(save.kind, ui::FileDialogKind::Save);
    EXPECT_EQ(save.title, "Zapisz jako");
    EXPECT_EQ(save.filter, "Pliki wazen (*.ser)|*.ser|Export CSV[;] (*.csv)|*.csv");
    EXPECT_EQ(save.filterIndex, 1);
    EXPECT_EQ(save.fileName, "");
    EXPECT_EQ(save.flags, 2054);
    EXPECT_EQ(save.initDir, folder.path());
    EXPECT_EQ(gridRows(), 0);
    EXPECT_EQ(rowsOf("seria.ser", "Pomiary"), 3);
    // The written file was compacted through the scratch copy.
    EXPECT_TRUE(folder.exists("dane2.mdb"));
    EXPECT_TRUE(boxes().empty());

    dialogs->answerFileDialog(folder.filePath("seria.ser"));
    commands.mnuotworz_Click();

    const ui::FileDialogRequest open = fileDialogs()[1].file;
    EXPECT_EQ(open.kind, ui::FileDialogKind::Open);
    EXPECT_EQ(open.title, "Otworz serie");
    EXPECT_EQ(open.filter, "Pliki wazen (*.ser)|*.ser");
    EXPECT_EQ(open.flags, 6150);
    EXPECT_EQ(open.initDir, folder.path());
    EXPECT_TRUE(bolOldFile);
    EXPECT_EQ(gridRows(), 3);
    EXPECT_EQ(state.Wartosci.items(), (std::vector<double>{12.5, 13.5, 14.5}));
    EXPECT_TRUE(statistics.calls.contains("ObliczStatystyki"));
    EXPECT_EQ(tableOf("seria.ser", "raport"), QList<QVariantList>({{"raport kalibracji"}}));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(SeriesCommandsTest, ANameWithOtherLettersOrNoExtensionWritesNothing) {
    weigh({{1.0}});
    for (const char* name : {"seria.SER", "wyniki.CSV", "seria"}) {
        saveAs(name);
        EXPECT_FALSE(folder.exists(name)) << name;
        EXPECT_EQ(gridRows(), 1) << name;
    }
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(shell->started().empty());
}

TEST_F(SeriesCommandsTest, SavingOntoTheOpenSeriesFileWritesNothingAndSaysNothing) {
    makeSeriesFile("otwarta.ser", {1.0, 2.0});
    dialogs->answerFileDialog(folder.filePath("otwarta.ser"));
    commands.mnuotworz_Click();
    ASSERT_TRUE(bolOldFile);
    const QByteArray before = folder.read("otwarta.ser");

    saveAs("otwarta.ser");

    EXPECT_EQ(folder.read("otwarta.ser"), before);
    EXPECT_EQ(gridRows(), 2);
    EXPECT_TRUE(boxes().empty());
}

// In use: a series file this copy or another copy of the program works on, a CSV file another
// process has open; and a file without a write bit.
TEST_F(SeriesCommandsTest, AFileInUseOrReadOnlyIsNotReplacedAndSaysSo) {
    weigh({{1.0}});
    const QString held = makeSeriesFile("uzywana.ser", {5.0});
    const auto inUse = db::DatabaseFile::open(held);
    const QString elsewhere = makeSeriesFile("kopii.ser", {6.0, 7.0});
    test::ForkedCopy otherCopy([&](test::ForkedCopy& copy) {
        const auto worked = db::DatabaseFile::open(elsewhere);
        copy.tell(1);
        copy.holdUntilKilled();
    });
    ASSERT_EQ(otherCopy.heard(), std::optional<char>(1));
    folder.write("chroniony.csv", "keep\r\n");
    QFile::setPermissions(folder.filePath("chroniony.csv"), QFile::ReadOwner | QFile::ReadUser);
    folder.write("otwarty.csv", "open\r\n");
    QProcess reader;
    reader.setStandardInputFile(folder.filePath("otwarty.csv"));
    reader.start("sleep", {"60"});
    ASSERT_TRUE(reader.waitForStarted());

    for (const char* name : {"uzywana.ser", "kopii.ser", "chroniony.csv", "otwarty.csv"}) {
        dialogs->answerMessageBox(ui::vbOK);
        saveAs(name);
    }
    reader.kill();
    reader.waitForFinished();

    ASSERT_EQ(boxes().size(), 4u);
    for (const Shown& box : boxes()) {
        EXPECT_EQ(box.text, "Wybrany plik jest aktualnie uzywany!\r\nWybierz inny plik.");
        EXPECT_EQ(box.style, 16);
        EXPECT_EQ(box.title, "Bład");
    }
    EXPECT_EQ(folder.read("chroniony.csv"), "keep\r\n");
    EXPECT_EQ(folder.read("otwarty.csv"), "open\r\n");
    EXPECT_EQ(rowsOf("uzywana.ser"), 1);
    EXPECT_EQ(test::outsideSql(elsewhere, "select group_concat(Masa) from Pomiary;"), "6.0,7.0");
    EXPECT_EQ(gridRows(), 1);
}

// A CSV export that the disk cuts short is a failed save, with fast export or through the
// dialog: the box names the file, the fast-export file keeps its bytes (the dialog's name was
// given up by the user's choice), no viewer starts and the series stays.
TEST_F(SeriesCommandsTest, ACsvSaveCutShortByAFullDiskFailsNamingTheFileAndKeepsTheSeries) {
    // Rows enough that the export is written past the file's own buffer.
    weigh(QList<test::Weighing>(250, {1.0, QString(50, u'x')}));
    const QByteArray earlier = "Lp;data\r\n1;2026-03-13\r\n";
    struct Case {
        const char* file;
        bool fastExport;
        // What the file holds after the save.
        std::optional<QByteArray> left;
    };
    for (const Case& c : {Case{"Szybki.csv", true, earlier}, Case{"wyniki.csv", false, {}}}) {
        state.FastExportEnabled = c.fastExport;
        state.FastExportFileName = c.fastExport ? "Szybki" : "";
        folder.write(c.file, earlier);
        if (!c.fastExport)
            dialogs->answerFileDialog(folder.filePath(c.file));
        dialogs->answerMessageBox(ui::vbOK);
        SaveOutcome outcome;
        {
            const test::FullDiskForFiles full(8192);
            outcome = commands.mnuzapisz_Click();
        }
        EXPECT_EQ(outcome, SaveOutcome::SeriesStaysNotSaved) << c.file;
        ASSERT_FALSE(boxes().empty()) << c.file;
        EXPECT_EQ(boxes().back().style, ui::vbCritical) << c.file;
        EXPECT_TRUE(boxes().back().text.contains("Disk full: ") &&
                    boxes().back().text.endsWith(c.file))
            << boxes().back().text.toStdString();
        EXPECT_EQ(folder.exists(c.file) ? std::optional(folder.read(c.file)) : std::nullopt, c.left)
            << c.file;
        EXPECT_EQ(gridRows(), 250) << c.file;
    }
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_TRUE(shell->started().empty());
}

TEST_F(SeriesCommandsTest, ACsvChosenInTheDialogReplacesTheFileKeepsTheSeriesAndOpensTheViewer) {
    folder.write("wyniki.csv", "stary\r\n");
    weigh({{1.0}});
    saveAs("wyniki.csv");
    const QByteArray written = folder.read("wyniki.csv");
    EXPECT_TRUE(written.startsWith("Lp;data;Godzina;")) << written.toStdString();
    EXPECT_EQ(written.count("\r\n"), 2);
    EXPECT_EQ(gridRows(), 1);
    EXPECT_EQ(shell->started().size(), 1u);
}

TEST_F(SeriesCommandsTest, AClosedSeriesFileOfTheChosenNameIsReplaced) {
    makeSeriesFile("stara.ser", {5.0, 6.0, 7.0});
    weigh({{1.0}});
    saveAs("stara.ser");
    EXPECT_EQ(tableOf("stara.ser", "Pomiary").size(), 1);
    EXPECT_EQ(tableOf("stara.ser", "Pomiary")[0][4], 1.0);
    EXPECT_TRUE(boxes().empty());
}

// Any name the file dialogs accept saves, compacts and opens that very file.
TEST_F(SeriesCommandsTest, ANameHoldingSeparatorsQuotesOrOtherLettersIsSavedAndOpenedAsItIs) {
    for (const QString& name :
         {QStringLiteral("Probe; Charge 12.ser"), QStringLiteral("a=b.ser"),
          QStringLiteral("\"Probe\" 'B'.ser"), QStringLiteral(" Próba żółta .ser")}) {
        SCOPED_TRACE(name.toStdString());
        weigh({{1.0}, {2.0}, {3.0}});
        saveAs(name);
        ASSERT_EQ(gridRows(), 0);
        EXPECT_EQ(QDir(folder.path()).entryList({"*.ser"}, QDir::Files), QStringList{name});
        EXPECT_EQ(
            test::outsideSql(folder.filePath(name), "select group_concat(Masa) from Pomiary;"),
            "1.0,2.0,3.0");

        dialogs->answerFileDialog(folder.filePath(name));
        commands.mnuotworz_Click();
        ASSERT_TRUE(bolOldFile);
        EXPECT_EQ(gridRows(), 3);
        weigh({{4.0}});
        EXPECT_EQ(test::outsideSql(folder.filePath(name), "select count(*) from Pomiary;"), "4");
        dialogs->answerMessageBox(ui::vbYes);
        commands.mnunowa_Click();
        ASSERT_FALSE(bolOldFile);
        QFile::remove(folder.filePath(name));
    }
    // Only New's question whether to end the series opened.
    ASSERT_EQ(boxes().size(), 4u);
    EXPECT_EQ(boxes().back().text, "Czy chcesz zakonczyc serje ?");
}

// Save over a series file that another program has open between its statements rewrites it in
// place: that program's later rows land in the file under its name. Inside the other program's
// transaction the file is in use: message 8, and the file and the series stay as they were.
TEST_F(SeriesCommandsTest, ASeriesFileAnotherProgramHasOpenIsSavedOverInPlaceUnlessInUse) {
    for (const char* mode : {"delete", "wal"}) {
        SCOPED_TRACE(mode);
        QFile::remove(folder.filePath("wspolna.ser"));
        const QString path = makeSeriesFile("wspolna.ser", {5.0, 6.0, 7.0});
        test::OutsideSession other(path);
        other.run(QStringLiteral("pragma journal_mode = %1; begin immediate;").arg(mode));
        const QByteArray before = folder.read("wspolna.ser");
        weigh({{1.0}, {2.0}});
        const std::size_t shown = boxes().size();
        dialogs->answerFileDialog(path);
        dialogs->answerMessageBox(ui::vbOK);

        EXPECT_EQ(commands.mnuzapisz_Click(), SaveOutcome::SeriesStaysNotSaved);

        ASSERT_EQ(boxes().size(), shown + 1);
        EXPECT_EQ(boxes().back().text,
                  "Wybrany plik jest aktualnie uzywany!\r\nWybierz inny plik.");
        EXPECT_EQ(folder.read("wspolna.ser"), before);
        EXPECT_EQ(gridRows(), 2);

        other.run("rollback;");
        saveAs("wspolna.ser");
        EXPECT_EQ(gridRows(), 0);
        other.run("insert into Pomiary (Lp, Masa, Jm) values (3, 3, 'g');");
        EXPECT_EQ(test::outsideSql(path, "select group_concat(Masa) from Pomiary;"), "1.0,2.0,3.0");
        EXPECT_EQ(boxes().size(), shown + 1);
    }
}

TEST_F(SeriesCommandsTest, ASeriesFileOfTheChosenNameStaysAsItWasWhenTheSaveIsCancelled) {
    makeSeriesFile("stara.ser", {5.0, 6.0, 7.0});
    const QList<QVariantList> before = tableOf("stara.ser", "pomiary");
    weigh({{1.0}, {2.0}});
    QTimer escape;
    escape.callOnTimeout([&] {
        if (pasek.isLoaded() && pasek->ProgressBar1->isVisible()) {
            escape.stop();
            QTest::keyClick(pasek->ProgressBar1, Qt::Key_Escape);
        }
    });
    escape.start(0);

    saveAs("stara.ser");

    EXPECT_EQ(tableOf("stara.ser", "pomiary"), before);
    EXPECT_EQ(gridRows(), 2);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(SeriesCommandsTest, ACsvThroughTheDialogWithFastExportOnButUnnamedStartsANewSeries) {
    state.FastExportEnabled = true;
    weigh({{1.0}});
    saveAs("wyniki.csv");
    EXPECT_TRUE(folder.exists("wyniki.csv"));
    EXPECT_EQ(gridRows(), 0);
    EXPECT_TRUE(shell->started().empty());
}

TEST_F(SeriesCommandsTest, FastExportTwiceGivesOneHeaderBothSeriesAndANewSeriesEachTime) {
    state.FastExportEnabled = true;
    state.FastExportFileName = "Szybki";
    weigh({{1.0}, {2.0}});
    EXPECT_EQ(commands.mnuzapisz_Click(), SaveOutcome::SavedSeriesMayEnd);
    EXPECT_EQ(gridRows(), 0);
    weigh({{3.0}});
    EXPECT_EQ(commands.mnuzapisz_Click(), SaveOutcome::SavedSeriesMayEnd);

    const QByteArray written = folder.read("Szybki.csv");
    EXPECT_EQ(written.count("Lp;data"), 1);
    EXPECT_EQ(written.count("\r\n"), 4);
    EXPECT_TRUE(fileDialogs().empty());
    EXPECT_TRUE(shell->started().empty());
    EXPECT_EQ(gridRows(), 0);
}

TEST_F(SeriesCommandsTest, AFailedSaveIsShownKeepsTheSeriesAndStopsWhatWantedItFirst) {
    weigh({{1.0}});
    dialogs->answerMessageBox(ui::vbYes);
    dialogs->answerFileDialog(folder.filePath("brak/seria.ser"));
    dialogs->answerMessageBox(ui::vbOK);

    commands.mnunowa_Click();

    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text, "Czy chcesz zapisac istniejace pomiary?");
    EXPECT_EQ(boxes()[0].style, 51);
    EXPECT_EQ(boxes()[0].title, "Uwaga");
    EXPECT_EQ(boxes()[1].style, 16);
    EXPECT_EQ(gridRows(), 1);
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
}

// What wanted the series saved first (New, Open, the close) goes on only after a save that was
// done or that the user dropped himself; a save that could not be done keeps the series, stops
// the caller and says why. A name that takes no file writes nothing and says nothing, so it
// keeps the series too.
TEST_F(SeriesCommandsTest, OnlyASaveDoneOrDroppedByTheUserLetsTheSeriesGo) {
    const QString held = makeSeriesFile("uzywana.ser", {5.0});
    const auto inUse = db::DatabaseFile::open(held);
    const QString dane = folder.filePath("dane.mdb");
    // Another program changes a stored weighing once the copy shows its progress.
    QTimer outsideWriter;
    bool written = false;
    outsideWriter.callOnTimeout([&] {
        if (!written && pasek.isLoaded()) {
            written = true;
            test::outsideSql(dane, "update pomiary set Opis = 'inny' where Masa = 1;");
        }
    });
    struct Outcome {
        const char* name;
        // Queues the answers to the save's own boxes and returns what lasts for the save.
        std::function<std::shared_ptr<void>()> arrange;
        bool seriesGoes;
        // A series kept is kept with a box that says why.
        bool says = true;
    };
    const std::vector<Outcome> outcomes = {
        {"written",
         [&] {
             dialogs->answerFileDialog(folder.filePath("seria.ser"));
             return nullptr;
         },
         true},
        {"the user cancels the dialog",
         [&] {
             dialogs->answerFileDialog(std::nullopt);
             return nullptr;
         },
         true},
        {"the file cannot be replaced",
         [&] {
             dialogs->answerFileDialog(held);
             dialogs->answerMessageBox(ui::vbOK);
             return nullptr;
         },
         false},
        {"another program changed the series",
         [&] {
             dialogs->answerFileDialog(folder.filePath("seria.ser"));
             dialogs->answerMessageBox(ui::vbOK);
             written = false;
             outsideWriter.start(0);
             return nullptr;
         },
         false},
        {"the disk is full",
         [&] {
             dialogs->answerFileDialog(folder.filePath("seria.ser"));
             dialogs->answerMessageBox(ui::vbOK);
             return std::make_shared<test::FullDisk>();
         },
         false},
        {"the name takes no file",
         [&] {
             dialogs->answerFileDialog(folder.filePath("seria"));
             return nullptr;
         },
         false, false},
    };
    enum class Caller { New, Open, Close };
    for (const Caller caller : {Caller::New, Caller::Open, Caller::Close}) {
        for (const Outcome& outcome : outcomes) {
            SCOPED_TRACE(outcome.name);
            SCOPED_TRACE(static_cast<int>(caller));
            weigh({{1.0}, {2.0}});
            dialogs->answerMessageBox(ui::vbYes);
            std::shared_ptr<void> during = outcome.arrange();
            const std::size_t boxesBefore = boxes().size();
            bool wentOn = false;
            switch (caller) {
            case Caller::New:
                commands.mnunowa_Click();
                wentOn = gridRows() == 0;
                break;
            case Caller::Open: {
                if (outcome.seriesGoes)
                    dialogs->answerFileDialog(std::nullopt);
                const std::size_t shownBefore = fileDialogs().size();
                commands.mnuotworz_Click();
                // The Open dialog follows the Save dialog only when Open goes on.
                wentOn = fileDialogs().size() == shownBefore + 2;
                break;
            }
            case Caller::Close:
                wentOn = commands.saveFirst();
                break;
            }
            during.reset();
            outsideWriter.stop();
            EXPECT_EQ(wentOn, outcome.seriesGoes);
            if (!outcome.seriesGoes) {
                EXPECT_EQ(gridRows(), 2);
                // Neither the file nor anything built for it beside it.
                EXPECT_EQ(QDir(folder.path()).entryList({"seria*"}, QDir::Files), QStringList{});
                // Beside the save question, a box that says why.
                EXPECT_EQ(boxes().size() > boxesBefore + 1, outcome.says);
            }
            EXPECT_EQ(dialogs->pendingAnswers(), 0u);
            QFile::remove(folder.filePath("seria.ser"));
            Module1::NowaSeria(store);
        }
    }
}

// Another program holds the live store while a Save writes its file. The file holds every row,
// so the save is done and says where, and why the store still holds the rows: they are no
// series any more, and a second Save writes nothing. Once the store is free it is emptied.
TEST_F(SeriesCommandsTest, ASaveWhoseFileIsWrittenIsDoneEvenWhenTheStoreCannotBeEmptied) {
    weigh({{1.0}, {2.0}});
    test::OutsideSession other(folder.filePath("dane.mdb"));
    other.run("BEGIN EXCLUSIVE;");
    dialogs->answerFileDialog(folder.filePath("seria.ser"));
    dialogs->answerMessageBox(ui::vbOK);

    EXPECT_EQ(commands.mnuzapisz_Click(), SaveOutcome::SavedSeriesMayEnd);

    EXPECT_EQ(test::outsideSql(folder.filePath("seria.ser"),
                               "select group_concat(Masa, ' ') from Pomiary;"),
              "1.0 2.0");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text,
              "Pomiary zapisano w pliku:\r\n" +
                  QDir::toNativeSeparators(folder.filePath("seria.ser")) +
                  "\r\nBazy danych programu nie mozna było oproznic; program oprozni ja, gdy "
                  "inny program ja zwolni.\r\n-2147467259  Could not update; currently locked.");
    EXPECT_EQ(boxes()[0].style, 48);
    EXPECT_EQ(boxes()[0].title, "Uwaga");
    EXPECT_FALSE(commands.hasRows());
    EXPECT_EQ(commands.mnuzapisz_Click(), SaveOutcome::UnsavedSeriesMayEnd);
    EXPECT_EQ(fileDialogs().size(), 1u);
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);

    EXPECT_EQ(seriesWindow.calls, QStringList{"storeWaitingWhenFree"});
    EXPECT_EQ(rowsOf("dane.mdb"), 2);
    other.run("COMMIT;");
    EXPECT_TRUE(Module1::ReadyForNewRows(state, controls));
    EXPECT_EQ(rowsOf("dane.mdb"), 0);
    EXPECT_EQ(gridRows(), 0);
}

// A file ended hard while it was open leaves its log beside it. A new series saved under its
// name is what the name holds afterwards, and stays so once the file is compacted or opened.
TEST_F(SeriesCommandsTest, SavingOverAFileWhoseWriterEndedHardKeepsTheNewSeries) {
    const QString old = makeSeriesFile("stara.ser", {5.0, 6.0, 7.0});
    test::killWriterHoldingLog(old, "insert into Pomiary (Lp, Masa, Jm) values (4, 8, 'g');");
    ASSERT_TRUE(folder.exists("stara.ser-wal"));
    weigh({{1.0}, {2.0}, {3.0}, {4.0}, {5.0}});

    saveAs("stara.ser");

    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(gridRows(), 0);
    EXPECT_FALSE(folder.exists("stara.ser-wal"));
    EXPECT_EQ(test::outsideSql(old, "select group_concat(Masa) from Pomiary;"),
              "1.0,2.0,3.0,4.0,5.0");
}

// A series file whose writer ended hard keeps its last weighings in the log beside it: Open
// takes the file with them.
TEST_F(SeriesCommandsTest, AFileWhoseWriterEndedHardOpensWithTheWeighingsOfItsLog) {
    const QString path = makeSeriesFile("przerwana.ser", {1.0});
    test::killWriterHoldingLog(path, "insert into Pomiary (Lp, Masa, Jm) values (2, 2, 'g');");
    ASSERT_TRUE(folder.exists("przerwana.ser-wal"));

    dialogs->answerFileDialog(path);
    commands.mnuotworz_Click();

    EXPECT_TRUE(bolOldFile);
    EXPECT_EQ(gridRows(), 2);
}

// A series file kept elsewhere and reached through a link is worked on where it lies: Open,
// weighings and the end of the series leave the link a link and the target holding every row.
TEST_F(SeriesCommandsTest, ASeriesFileReachedThroughALinkIsWorkedOnAtItsTarget) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("real"));
    const QString target = makeSeriesFile("real/real.ser", {1.0, 2.0, 3.0});
    // A link may name its target in full or from the link's own folder.
    for (const QString& pointsAt : {target, QStringLiteral("real/real.ser")}) {
        SCOPED_TRACE(pointsAt.toStdString());
        const QString link = folder.filePath("link.ser");
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(pointsAt, link));
        weigh({{1.0}});
        saveAs("link.ser");
        ASSERT_EQ(gridRows(), 0);

        dialogs->answerFileDialog(link);
        commands.mnuotworz_Click();
        ASSERT_TRUE(bolOldFile);
        weigh({{2.0}, {3.0}});
        dialogs->answerMessageBox(ui::vbYes);
        commands.mnunowa_Click();

        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
        EXPECT_EQ(test::outsideSql(target, "select group_concat(Masa) from Pomiary;"),
                  "1.0,2.0,3.0");
    }
}

TEST_F(SeriesCommandsTest, NewAfterYesAndACancelledSaveDialogStillStartsTheNewSeries) {
    weigh({{1.0}});
    state.WykresOtwarty = true;
    dialogs->answerMessageBox(ui::vbYes);
    dialogs->answerFileDialog(std::nullopt);
    commands.mnunowa_Click();
    EXPECT_EQ(gridRows(), 0);
    EXPECT_EQ(seriesWindow.calls, QStringList({"emptyChartReport"}));
}

TEST_F(SeriesCommandsTest, NewWithAnEmptyGridChangesNothing) {
    state.WykresOtwarty = true;
    commands.mnunowa_Click();
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_TRUE(seriesWindow.calls.isEmpty());
}

TEST_F(SeriesCommandsTest, WhileASeriesFileIsOpenNewAsksToEndTheSeriesOnly) {
    makeSeriesFile("otwarta.ser", {1.0});
    dialogs->answerFileDialog(folder.filePath("otwarta.ser"));
    commands.mnuotworz_Click();
    dialogs->answerMessageBox(ui::vbNo);
    commands.mnunowa_Click();
    EXPECT_TRUE(bolOldFile);
    dialogs->answerMessageBox(ui::vbYes);
    commands.mnunowa_Click();

    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text, "Czy chcesz zakonczyc serje ?");
    EXPECT_EQ(boxes()[0].style, 68);
    EXPECT_EQ(boxes()[0].title, ui::appTitle());
    EXPECT_FALSE(bolOldFile);
    EXPECT_EQ(gridRows(), 0);
    EXPECT_EQ(rowsOf("otwarta.ser"), 1);
}

// An opened series file commits each weighing as the live store does: a weighing stored in it
// survives a hard end of the program that follows at once.
TEST_F(SeriesCommandsTest, AWeighingStoredInAnOpenedSeriesFileSurvivesAHardEnd) {
    const QString path = makeSeriesFile("otwarta.ser", {1.0});
    test::ForkedCopy program([&](test::ForkedCopy& copy) {
        dialogs->answerFileDialog(path);
        commands.mnuotworz_Click();
        weigh({{2.0}});
        copy.tell(bolOldFile ? 1 : 0);
        copy.holdUntilKilled();
    });
    ASSERT_GT(program.pid(), 0);
    const std::optional<char> opened = program.heard();
    ASSERT_TRUE(opened.has_value());
    program.kill();
    EXPECT_EQ(*opened, 1);
    EXPECT_EQ(test::outsideSql(path, "select group_concat(Masa) from pomiary;"), "1.0,2.0");
}

// While open the series file keeps a log beside it; once the series ends it is one file again,
// as a copy or a mail of it needs.
TEST_F(SeriesCommandsTest, AnOpenedSeriesFileIsOneFileAgainOnceTheSeriesEnds) {
    const QString path = makeSeriesFile("otwarta.ser", {1.0});
    dialogs->answerFileDialog(path);
    commands.mnuotworz_Click();
    weigh({{2.0}});
    EXPECT_TRUE(folder.exists("otwarta.ser-wal"));

    dialogs->answerMessageBox(ui::vbYes);
    commands.mnunowa_Click();

    EXPECT_FALSE(bolOldFile);
    EXPECT_FALSE(folder.exists("otwarta.ser-wal"));
    EXPECT_FALSE(folder.exists("otwarta.ser-shm"));
    EXPECT_EQ(test::outsideSql(path, "pragma journal_mode;"), "delete");
    EXPECT_EQ(test::outsideSql(path, "select group_concat(Masa) from pomiary;"), "1.0,2.0");
}

TEST_F(SeriesCommandsTest, OpenWithAnEmptyGridShowsTheDialogAtOnceAndCancelChangesNothing) {
    dialogs->answerFileDialog(std::nullopt);
    commands.mnuotworz_Click();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(fileDialogs().size(), 1u);
    EXPECT_FALSE(bolOldFile);
}

TEST_F(SeriesCommandsTest, AFileThatDoesNotOpenLeavesTheSeriesWhereItWas) {
    weigh({{1.0}, {2.0}});
    folder.write("smieci.ser", "not a series file");
    dialogs->answerMessageBox(ui::vbNo);
    dialogs->answerFileDialog(folder.filePath("smieci.ser"));

    commands.mnuotworz_Click();

    EXPECT_FALSE(bolOldFile);
    ASSERT_NE(controls.Adodc1.recordset(), nullptr);
    EXPECT_EQ(gridRows(), 2);
    weigh({{3.0}});
    EXPECT_EQ(rowsOf("dane.mdb"), 3);
    EXPECT_EQ(window.calls.last(), "BindGrid Adodc1");
}

// A series file from elsewhere that carries something that runs on a write or refuses the
// weighings does not open: it stays as it was, byte for byte, and the series stays where it was.
TEST_F(SeriesCommandsTest, AFileThatCarriesAnythingButDataIsLeftAsItWasAndNotOpened) {
    const struct {
        const char* what;
        const char* sql;
    } cases[] = {
        {"a trigger that deletes",
         "CREATE TRIGGER t AFTER INSERT ON pomiary BEGIN DELETE FROM pomiary WHERE rowid < "
         "NEW.rowid; END;"},
        {"a trigger that updates",
         "CREATE TRIGGER t AFTER INSERT ON pomiary BEGIN UPDATE pomiary SET Masa = 0.25; END;"},
        {"a view in place of Pomiary",
         "ALTER TABLE pomiary RENAME TO dane; CREATE VIEW Pomiary AS SELECT * FROM dane;"},
        {"a table that refuses every row", "CREATE TABLE uwagi (Lp INTEGER, CHECK (0));"},
    };
    weigh({{1.0}});
    for (const auto& c : cases) {
        const QString path = makeSeriesFile("obca.ser", {5.0, 6.0});
        test::outsideSql(path, c.sql);
        const QByteArray before = folder.read("obca.ser");
        dialogs->answerMessageBox(ui::vbNo);
        dialogs->answerFileDialog(path);

        commands.mnuotworz_Click();

        EXPECT_TRUE(folder.read("obca.ser") == before) << c.what;
        EXPECT_FALSE(bolOldFile) << c.what;
        EXPECT_EQ(controls.Adodc1.ConnectionString(), Module1::LiveConnectionText(folder.path()))
            << c.what;
        ASSERT_TRUE(QFile::remove(path));
    }
    EXPECT_EQ(boxes().size(), std::size(cases)) << "only the questions to save first";
    weigh({{2.0}});
    EXPECT_EQ(rowsOf("dane.mdb"), 2);
}

ino_t inodeOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_ino;
}

// Another program keeps the file open: it is opened in place, not compacted into a new file, so
// what that program writes afterwards lands in the series the grid shows.
TEST_F(SeriesCommandsTest, AFileAnotherProgramHasOpenIsOpenedInPlaceAndItsRowsKept) {
    const QString path = makeSeriesFile("wspolna.ser", {1.0, 2.0});
    const auto inode = inodeOf(path);
    test::OutsideSession other(path);
    other.run("select count(*) from pomiary;");

    dialogs->answerFileDialog(path);
    commands.mnuotworz_Click();

    ASSERT_TRUE(bolOldFile);
    EXPECT_EQ(inodeOf(path), inode);
    other.run("insert into pomiary (Lp, Masa, Jm) values (3, 3, 'g');");
    weigh({{4.0}});
    EXPECT_EQ(other.run("select group_concat(Masa) from pomiary;"), "1.0,2.0,3.0,4.0");
}

// A file without a write bit is the user's to keep: Open leaves it as it was, mode included,
// and the series stays where it was.
TEST_F(SeriesCommandsTest, AFileWithoutAWriteBitIsLeftAsItWasAndTheSeriesStays) {
    weigh({{1.0}});
    const QString path = makeSeriesFile("chroniona.ser", {5.0});
    folder.makeReadOnly("chroniona.ser");
    const QByteArray before = folder.read("chroniona.ser");
    dialogs->answerMessageBox(ui::vbNo);
    dialogs->answerFileDialog(path);

    commands.mnuotworz_Click();

    EXPECT_FALSE(folder.hasWriteBit("chroniona.ser"));
    EXPECT_EQ(folder.read("chroniona.ser"), before);
    EXPECT_FALSE(bolOldFile);
    weigh({{2.0}});
    EXPECT_EQ(rowsOf("dane.mdb"), 2);
}

} // namespace
