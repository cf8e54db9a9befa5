#include "app/series/series_file.h"

#include "platform/db/database_file.h"
#include "platform/db/jet_error.h"
#include "platform/db/recordset.h"
#include "platform/ui/mouse_pointer.h"
#include "platform/ui/progress_bar.h"
#include "tests/app/series/series_fixture.h"
#include "tests/support/outside_program.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SeriesFileTest : public ::testing::Test, public test::SeriesFixture {
protected:
    QString target() const { return folder.filePath("seria.ser"); }
    // Runs the body once the copy has begun, at its first look at the window events.
    static void duringTheCopy(std::function<void()> body) { QTimer::singleShot(0, body); }
    // A series file written elsewhere, "obca.ser", with only the given fields of pomiary and
    // the given rows, as the grid's source.
    void pointGridAtFileWrittenElsewhere(const QString& fields, const QString& rows) {
        {
            auto file = db::DatabaseFile::create(folder.filePath("obca.ser"));
            file->exec("CREATE TABLE pomiary (" + fields + ")");
            file->exec("CREATE TABLE raport (Raport LONGTEXT)");
            file->exec("INSERT INTO pomiary VALUES " + rows);
        }
        controls.Adodc1.setConnectionString(textOf("obca.ser"));
        controls.Adodc1.Refresh();
    }
    QStringList fieldNames(const QString& table) const {
        db::Recordset rows;
        rows.Open(table, textOf("seria.ser"));
        QStringList names;
        for (int i = 0; i < rows.fieldCount(); ++i)
            names << rows.fieldName(i);
        return names;
    }
    // Appends `count` weighings to the live store in one statement and shows them in the grid.
    void fillLiveStore(int count) {
        db::DatabaseFile::open(folder.filePath("dane.mdb"))
            ->exec(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "%1) INSERT INTO pomiary (Lp, data, Godzina, Timer, Masa, Jm, LpTekst, "
                       "Nr_wagi, Opis) SELECT i, 46000.0, 46000.0 + i / 86400.0, i, 100.5, 'g', "
                       "CAST(i AS TEXT), '1', ' ' FROM n")
                       .arg(count));
        controls.Adodc1.Refresh();
    }
    // Writes the series file in a child process that is killed (SIGKILL, nothing closed or
    // cleaned up) at the copy's look at the window events once `rows` rows are in.
    void killTheWriterAfter(int rows) {
        // A fork copies only this thread; the pool that painting hands work to is emptied
        // first, so the child's painting starts workers of its own instead of waiting on ghosts.
        QThreadPool::globalInstance()->waitForDone();
        const pid_t child = fork();
        if (child == 0) {
            QTimer watch;
            watch.callOnTimeout([&] {
                if (pasek.isLoaded() && pasek->ProgressBar1->Value() >= rows)
                    ::kill(::getpid(), SIGKILL);
            });
            watch.start(0);
            (void)ZapiszSerie(context, target());
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    }
    // The files of the folder that open as a series: with the table Pomiary.
    QStringList seriesFiles() const {
        QStringList found;
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files)) {
            try {
                const auto file = db::DatabaseFile::open(folder.filePath(name));
                db::Statement pomiary(*file, "SELECT count(*) FROM Pomiary");
                found << name;
            } catch (const rt::RuntimeError&) {
            }
        }
        return found;
    }
};

TEST_F(SeriesFileTest, TheFileHoldsEveryRowTheFirstReportAndAnEmptyTempAndANewSeriesStarts) {
    weigh({{12.5}, {13.25, "probka A"}, {14.0, QString()}});
    addReport("dane.mdb", "first report");
    addReport("dane.mdb", "second report");

    ASSERT_EQ(ZapiszSerie(context, target()), SeriesWrite::Completed);

    EXPECT_EQ(fieldNames("Pomiary"), QStringList({"Lp", "data", "Godzina", "Timer", "Masa", "Jm",
                                                  "LpTekst", "Nr_wagi", "status", "Opis"}));
    EXPECT_EQ(fieldNames("Temp").size(), 14);
    EXPECT_EQ(fieldNames("Raport"), QStringList({"Raport"}));
    const QDateTime day(when.date(), QTime(0, 0));
    const QList<QVariantList> expected = {
        {1, day, when, 10, 12.5, "g", "1", QVariant(), "0", " "},
        {2, day, when, 20, 13.25, "g", "2", QVariant(), "0", "probka A"},
        {3, day, when, 30, 14.0, "g", "3", QVariant(), "0", QVariant()},
    };
    EXPECT_EQ(tableOf("seria.ser", "Pomiary"), expected);
    EXPECT_EQ(tableOf("seria.ser", "Raport"), QList<QVariantList>({{"first report"}}));
    EXPECT_TRUE(tableOf("seria.ser", "Temp").isEmpty());

    EXPECT_EQ(gridRows(), 0);
    EXPECT_EQ(rowsOf("dane.mdb"), 0);
    EXPECT_EQ(rowsOf("dane.mdb", "raport"), 0);
    EXPECT_FALSE(pasek.isLoaded());
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
    EXPECT_GE(seriesWindow.repaints, 2);
}

// A series file is whole or absent: a write that dies half way leaves the name as it was, and
// no file of the folder that opens as a series but its earlier ones.
TEST_F(SeriesFileTest, AWriterKilledHalfWayLeavesTheNameAsItWas) {
    constexpr int kRows = 20000;
    fillLiveStore(kRows);
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing a file" : "a new file");
        if (replacing)
            makeSeriesFile("seria.ser", {5.0});
        const QByteArray before = folder.exists("seria.ser") ? folder.read("seria.ser") : "";

        killTheWriterAfter(kRows / 2);

        EXPECT_EQ(folder.exists("seria.ser"), replacing);
        if (replacing) {
            EXPECT_EQ(folder.read("seria.ser"), before);
        }
        const QStringList series =
            replacing ? QStringList{"dane.mdb", "seria.ser"} : QStringList{"dane.mdb"};
        EXPECT_EQ(seriesFiles(), series);
    }
}

TEST_F(SeriesFileTest, AZeroLengthDescriptionOfTheSourceIsWrittenAsOneBlank) {
    // A series file written elsewhere may hold a description of zero length.
    pointGridAtFileWrittenElsewhere("Lp INTEGER, Masa DOUBLE, Opis VARCHAR(50)",
                                    "(1, 1.5, ''), (2, 2.5, NULL), (3, 3.5, ' x ')");

    ASSERT_EQ(ZapiszSerie(context, target()), SeriesWrite::Completed);

    QStringList descriptions;
    for (const QVariantList& row : tableOf("seria.ser", "Pomiary"))
        descriptions << (row[9].isNull() ? "null" : row[9].toString());
    EXPECT_EQ(descriptions, QStringList({" ", "null", " x "}));
}

// A time with a fraction of a millisecond keeps its exact number: nothing passes through a
// date and time of the program on the way.
TEST_F(SeriesFileTest, ValuesGoIntoTheFileExactlyAsTheStoreHoldsThem) {
    weigh({{12.5}});
    const double stamp = 46095.3923148;
    db::DatabaseFile::open(folder.filePath("dane.mdb"))
        ->exec(QStringLiteral("UPDATE pomiary SET Godzina = %1").arg(stamp, 0, 'g', 17));
    controls.Adodc1.Refresh();

    ASSERT_EQ(ZapiszSerie(context, target()), SeriesWrite::Completed);

    const auto file = db::DatabaseFile::open(target());
    db::Statement godzina(*file, "SELECT Godzina FROM Pomiary");
    ASSERT_TRUE(godzina.step());
    EXPECT_EQ(godzina.real(0), stamp);
}

// A file written elsewhere may hold values the series file's fields do not take as they are:
// each is converted as the engine converts it, or its field stays empty, and the row is kept.
TEST_F(SeriesFileTest, AValueTheFileCannotTakeAsItIsIsConvertedOrLeftEmpty) {
    pointGridAtFileWrittenElsewhere("Lp TEXT, Masa TEXT, Jm VARCHAR(3)",
                                    "('7', '12.5', 'g'), ('siedem', 'x', 'kg')");

    ASSERT_EQ(ZapiszSerie(context, target()), SeriesWrite::Completed);

    QList<QVariantList> copied;
    for (const QVariantList& row : tableOf("seria.ser", "Pomiary"))
        copied << QVariantList{row[0], row[4], row[5], row[8]};
    EXPECT_EQ(copied,
              (QList<QVariantList>{{7, 12.5, "g", "0"}, {QVariant(), QVariant(), "kg", "0"}}));
}

TEST_F(SeriesFileTest, EscapeDuringTheCopyLeavesNoFileAndTheSeriesOnItsLastRow) {
    weigh({{1.0}, {2.0}, {3.0}});
    controls.Adodc1.recordset()->MoveFirst();
    duringTheCopy([&] {
        ASSERT_TRUE(pasek.isLoaded());
        EXPECT_EQ(pasek->Caption(), "Zapisywanie (ESC aby anulowac)");
        EXPECT_EQ(pasek->ProgressBar1->Max(), 3);
        QTest::keyClick(pasek->ProgressBar1, Qt::Key_Escape);
    });

    EXPECT_EQ(ZapiszSerie(context, target()), SeriesWrite::Cancelled);

    EXPECT_FALSE(folder.exists("seria.ser"));
    EXPECT_EQ(gridRows(), 3);
    EXPECT_EQ(rowsOf("dane.mdb"), 3);
    EXPECT_EQ(controls.Adodc1.recordset()->AbsolutePosition(), 3);
    EXPECT_FALSE(pasek.isLoaded());
}

TEST_F(SeriesFileTest, AWeighingStoredWhileTheCopyRunsIsInTheFile) {
    weigh({{1.0}, {2.0}});
    duringTheCopy([&] { weigh({{3.0}}); });

    ASSERT_EQ(ZapiszSerie(context, target()), SeriesWrite::Completed);

    EXPECT_EQ(rowsOf("seria.ser", "Pomiary"), 3);
    EXPECT_EQ(rowsOf("dane.mdb"), 0);
}

// Another program adds a weighing to the live store before the write or while it runs: the
// weighing ends up in the series file, or the write is cancelled and the series keeps it. The
// new series that follows a write never empties a weighing away unsaved.
TEST_F(SeriesFileTest, AWeighingAnotherProgramAddedIsWrittenOrKept) {
    const QString dane = folder.filePath("dane.mdb");
    const auto addOutside = [dane] {
        test::outsideSql(dane, "insert into pomiary (Lp, Masa, Jm) values (9, 9, 'g');");
    };
    for (const bool duringTheWrite : {false, true}) {
        SCOPED_TRACE(duringTheWrite ? "while the write runs" : "before the write");
        weigh({{1.0}, {2.0}});
        if (duringTheWrite)
            duringTheCopy(addOutside);
        else
            addOutside();

        const SeriesWrite written = ZapiszSerie(context, target()).outcome;

        const QString inFile =
            folder.exists("seria.ser")
                ? test::outsideSql(target(), "select group_concat(Masa) from "
                                             "(select Masa from Pomiary order by Lp);")
                : QString();
        const QString kept = test::outsideSql(
            dane, "select group_concat(Masa) from (select Masa from pomiary order by Lp);");
        EXPECT_EQ(written == SeriesWrite::Completed ? inFile : kept, "1.0,2.0,9.0");
        EXPECT_EQ(written == SeriesWrite::Completed ? kept : inFile, "");
        if (!duringTheWrite) {
            EXPECT_EQ(written, SeriesWrite::Completed);
        }
        QFile::remove(target());
        test::outsideSql(dane, "delete from pomiary;");
        controls.Adodc1.Refresh();
    }
}

// A weighing that comes while the copy runs and another program holds the store waits for the
// store: the write stores it and copies it, or fails while the store is still held, and the
// series keeps it. The new series that follows a write never drops it.
TEST_F(SeriesFileTest, AWeighingWaitingForTheStoreIsWrittenOrTheWriteFails) {
    for (const bool stillHeld : {false, true}) {
        SCOPED_TRACE(stillHeld ? "the store still held" : "the store free again");
        weigh({{1.0}, {2.0}});
        seriesWindow.storing = [&] {
            if (stillHeld)
                db::raiseJet(db::JetFailure::Locked);
            for (const WaitingWeighing& w : state.WaitingWeighings)
                weigh({{w.mass}});
            state.WaitingWeighings.clear();
        };
        duringTheCopy([&] { state.WaitingWeighings.push_back({"3.0 g", when, 30, 3.0, "g"}); });

        bool completed = false;
        try {
            completed = ZapiszSerie(context, target()) == SeriesWrite::Completed;
        } catch (const rt::RuntimeError&) {
        }

        const auto masses = [&](const QString& file, const QString& table) {
            return test::outsideSql(file, "select group_concat(Masa) from (select Masa from " +
                                              table + " order by Lp);");
        };
        const QString inFile = folder.exists("seria.ser") ? masses(target(), "Pomiary") : "";
        const QString kept = masses(folder.filePath("dane.mdb"), "pomiary");
        EXPECT_EQ(completed, !stillHeld);
        EXPECT_EQ(inFile, QString(stillHeld ? "" : "1.0,2.0,3.0"));
        EXPECT_EQ(kept, QString(stillHeld ? "1.0,2.0" : ""));
        EXPECT_EQ(state.WaitingWeighings.size(), stillHeld ? 1U : 0U);
        QFile::remove(target());
        state.WaitingWeighings.clear();
        Module1::NowaSeria(store);
    }
}

TEST_F(SeriesFileTest, ASeriesReplacedWhileTheCopyRunsCancelsTheWrite) {
    weigh({{1.0}, {2.0}});
    const QString other = makeSeriesFile("inna.ser", {5.0});
    duringTheCopy([&] { pointControlsAt("inna.ser"); });

    EXPECT_EQ(ZapiszSerie(context, target()), SeriesWrite::SourceChanged);

    EXPECT_FALSE(folder.exists("seria.ser"));
    EXPECT_EQ(rowsOf("dane.mdb"), 2);
}

TEST_F(SeriesFileTest, ANewSeriesStartedWhileTheCopyRunsCancelsTheWrite) {
    weigh({{1.0}, {2.0}});
    duringTheCopy([&] { Module1::NowaSeria(store); });

    EXPECT_EQ(ZapiszSerie(context, target()), SeriesWrite::SourceChanged);

    EXPECT_FALSE(folder.exists("seria.ser"));
}

TEST_F(SeriesFileTest, AFileThatCannotBeCreatedFailsAndLeavesTheSeries) {
    weigh({{1.0}});
    EXPECT_THROW((void)ZapiszSerie(context, folder.filePath("brak/seria.ser")), rt::RuntimeError);
    EXPECT_EQ(gridRows(), 1);
    EXPECT_FALSE(pasek.isLoaded());
}

TEST_F(SeriesFileTest, ARowThatCannotBeStoredFailsTheWriteRemovesTheFileAndKeepsTheSeries) {
    // A unit longer than the series file's three characters, from a file written elsewhere.
    pointGridAtFileWrittenElsewhere("Lp INTEGER, Masa DOUBLE, Jm VARCHAR(10)",
                                    "(1, 1.5, 'g'), (2, 2.5, 'gramy')");

    EXPECT_THROW((void)ZapiszSerie(context, target()), rt::RuntimeError);

    EXPECT_FALSE(folder.exists("seria.ser"));
    EXPECT_EQ(gridRows(), 2);
    EXPECT_FALSE(pasek.isLoaded());
}

} // namespace
