/*
 * Exercises the recordset over a real SQLite file: opening, walking, adding, changing and deleting
 * rows, and the error texts of refused writes. A recordset works on its own copy of the rows, so
 * much of the testing changes the file from elsewhere, through another connection or a forked
 * process, and checks what Requery then shows. An edit runs from AddNew or a first setField to
 * Update, which stores it. Positions set by AbsolutePosition count from 1, while valueAt rows and
 * field indexes count from 0.
 */
#include "platform/db/recordset.h"

#include "platform/core/runtime_error.h"
#include "platform/core/timestamp.h"
#include "platform/core/user_locale.h"
#include "platform/db/connection.h"
#include "platform/db/connection_text.h"
#include "platform/db/database_file.h"
#include "platform/db/jet_error.h"
#include "tests/platform/db/sample_database.h"
#include "tests/support/full_disk.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Gives each test a fresh sample database in its own temporary folder, so tests cannot see each
// other's rows. The folder must be declared before the connection text, whose initializer creates
// the database in it.
class RecordsetTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    QString connectionText = test::createSampleDatabase(folder);

    // Each call gives an independent recordset with its own copy of the rows, so a second open()
    // shows what is really stored. Errors raised by Open pass through to the test.
    std::unique_ptr<db::Recordset> open(const QString& source) {
        auto recordset = std::make_unique<db::Recordset>();
        recordset->Open(source, connectionText, db::adOpenKeyset, db::adLockOptimistic);
        return recordset;
    }

    // Adds a row with the number as its Lp through a process of its own, as another program.
    // With a hold, the process keeps its write open for that long and this returns at once, so
    // that a write of this process waits for it; waitForOtherProcess() then ends it.
    void insertFromAnotherProcess(int lp, int holdMs = 0) {
        const QByteArray path = QFile::encodeName(folder.filePath("sample.mdb"));
        // BEGIN IMMEDIATE takes SQLite's write lock at the start of the transaction, so the lock
        // is already held when the parent is told to go on.
        const QByteArray sql =
            "BEGIN IMMEDIATE; INSERT INTO pomiary (Lp) VALUES (" + QByteArray::number(lp) + ");";
        // The pipe carries a single byte from the child once its insert has run. The parent blocks
        // on it, since otherwise it could write first and the order of the rows would be left to
        // chance.
        int begun[2];
        ASSERT_EQ(pipe(begun), 0);
        m_other = fork();
        if (m_other == 0) {
            sqlite3* other = nullptr;
            sqlite3_open(path.constData(), &other);
            // The result is kept and not acted on yet: the byte is sent even after a failure, so
            // the parent does not hang, and the exit code reports the error later.
            int rc = sqlite3_exec(other, sql.constData(), nullptr, nullptr, nullptr);
            (void)!::write(begun[1], "1", 1);
            // usleep counts microseconds, so a hold of 300 ms becomes 300000. The transaction
            // stays open meanwhile.
            usleep(static_cast<useconds_t>(holdMs) * 1000);
            rc = rc != SQLITE_OK ? rc : sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(other);
            // _exit ends the child without running exit handlers or destructors inherited from the
            // test program, which would otherwise touch the parent's temporary folder and test
            // state.
            _exit(rc);
        }
        char byte = 0;
        ASSERT_EQ(::read(begun[0], &byte, 1), 1);
        ::close(begun[0]);
        ::close(begun[1]);
        // Without a hold the child is reaped here, so its row is committed by the time this
        // returns.
        if (holdMs == 0)
            waitForOtherProcess();
    }
    // Reaps the child and clears m_other, so that a later check does not wait for the same process
    // twice. The status is 0 only if the child exited normally with SQLITE_OK, meaning that both
    // the insert and the commit succeeded.
    void waitForOtherProcess() {
        int status = -1;
        waitpid(m_other, &status, 0);
        m_other = 0;
        ASSERT_EQ(status, 0);
    }
    // Zero while no child is left to wait for.
    pid_t m_other = 0;

    // The error text of a write of one field of a new row.
    QString writeFailure(const QString& field, const QVariant& value) {
        // The assignment and the Update share one try block, because some values are refused as
        // early as setField and others may fail when stored. Without an error the row stays in the
        // table and the text "written" is returned.
        auto recordset = open("select * from pomiary;");
        try {
            recordset->AddNew();
            recordset->setField(field, value);
            recordset->Update();
        } catch (const rt::RuntimeError& error) {
            return error.description();
        }
        return "written";
    }
};

TEST_F(RecordsetTest, AnEmptyTableIsAtBothBofAndEofWithNoCurrentRecord) {
    auto recordset = open("select * from pomiary;");
    EXPECT_EQ(recordset->RecordCount(), 0);
    EXPECT_TRUE(recordset->Bof());
    EXPECT_TRUE(recordset->Eof());
    EXPECT_EQ(recordset->AbsolutePosition(), db::adPosUnknown);
    try {
        recordset->Fields("Masa");
        FAIL() << "read a field without a current record";
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.number(), db::kNoCurrentRecord);
    }
}

TEST_F(RecordsetTest, AddedRowsAreCountedReadByFieldNameInAnyCaseAndWalked) {
    auto recordset = open("select * from pomiary;");
    for (int lp = 1; lp <= 3; ++lp) {
        recordset->AddNew();
        EXPECT_EQ(recordset->RecordCount(), lp) << "the row being added counts";
        EXPECT_FALSE(recordset->Eof());
        // RecordCount already includes the row being added, so the first row gets Lp 1 and no
        // separate counter is needed.
        recordset->setField("LP", recordset->RecordCount());
        recordset->setField("masa", lp * 1.5);
        recordset->setField(recordset->fieldIndex("jm"), "g");
        recordset->Update();
        EXPECT_EQ(recordset->AbsolutePosition(), lp) << "the added row becomes current";
    }
    EXPECT_EQ(recordset->RecordCount(), 3);
    EXPECT_EQ(recordset->fieldName(4), "Masa");
    EXPECT_EQ(recordset->fieldIndex("MASA"), 4);
    EXPECT_EQ(recordset->Fields(recordset->fieldIndex("Jm")), QVariant("g"));
    recordset->MoveFirst();
    QList<double> masses;
    while (!recordset->Eof()) {
        masses.append(recordset->Fields("MASA").toDouble());
        recordset->MoveNext();
    }
    EXPECT_EQ(masses, QList<double>({1.5, 3.0, 4.5}));
    // Position 2 is the second row, whose Lp is 2; positions start at 1.
    recordset->setAbsolutePosition(2);
    EXPECT_EQ(recordset->Fields("Lp").toInt(), 2);
    recordset->MoveLast();
    EXPECT_EQ(recordset->Fields(0).toInt(), 3);
}

TEST_F(RecordsetTest, GetRowsTakesOneFieldOfAllRemainingRowsAndLeavesTheRecordsetAtEof) {
    for (int lp = 1; lp <= 4; ++lp)
        test::insertMeasurement(connectionText, lp, lp * 10.0);
    auto recordset = open("select * from pomiary;");
    // The result is ordered by field first and row second: block[0] is the whole list of masses. A
    // count of -1 asks for all the rows from the current one on.
    const QList<QVariantList> block = recordset->GetRows(-1, {"masa"});
    ASSERT_EQ(block.size(), 1);
    EXPECT_EQ(block[0], QVariantList({10.0, 20.0, 30.0, 40.0}));
    EXPECT_TRUE(recordset->Eof());
    // Requery also brings the recordset back from Eof to the first row.
    recordset->Requery();
    EXPECT_EQ(recordset->AbsolutePosition(), 1);
}

TEST_F(RecordsetTest, RequerySeesRowsWrittenThroughAnotherConnection) {
    auto recordset = open("select * from pomiary;");
    test::insertMeasurement(connectionText, 1, 2.0);
    // The copy read at Open does not change by itself; the new row appears after Requery.
    EXPECT_EQ(recordset->RecordCount(), 0);
    recordset->Requery();
    EXPECT_EQ(recordset->RecordCount(), 1);
    db::Connection connection;
    connection.Open(connectionText);
    // Execute returns the number of rows affected, here the one inserted above.
    EXPECT_EQ(connection.Execute("DELETE * FROM pomiary;"), 1);
    recordset->Requery();
    EXPECT_EQ(recordset->RecordCount(), 0);
    // This form of Open takes a connection that is already open instead of a connection text. The
    // connection is declared earlier and therefore outlives the recordset.
    db::Recordset onTheConnection;
    onTheConnection.Open("select * from pomiary", connection);
    EXPECT_EQ(onTheConnection.RecordCount(), 0);
}

TEST_F(RecordsetTest, RequeryReadsOnlyTheRowsAddedSinceWhenNothingElseChanged) {
    test::insertMeasurement(connectionText, 1, 1.0);
    auto grid = open("select * from pomiary;");
    QSignalSpy appended(grid.get(), &db::Recordset::rowsAppended);
    QSignalSpy replaced(grid.get(), &db::Recordset::rowsReplaced);
    // Both rows are written before the one Requery, so they must arrive in a single rowsAppended
    // signal, not one signal each.
    test::insertMeasurement(connectionText, 2, 2.0);
    test::insertMeasurement(connectionText, 3, 3.0);
    grid->Requery();
    EXPECT_EQ(appended.count(), 1);
    EXPECT_EQ(appended.first(), QVariantList({1, 2}));
    EXPECT_EQ(replaced.count(), 0);

    db::Connection connection;
    connection.Open(connectionText);
    // Row 2 is deleted and row 4 added before the next Requery. The row count is 3 before and
    // after, so a comparison of counts alone would miss the change.
    connection.Execute("delete * from pomiary where lp = 2;");
    test::insertMeasurement(connectionText, 4, 4.0);
    grid->Requery();
    EXPECT_EQ(replaced.count(), 1) << "a deletion makes the whole copy read again";
    EXPECT_EQ(grid->GetRows(-1, {"Lp"})[0], QVariantList({1, 3, 4}));
}

TEST_F(RecordsetTest, RequerySeesRowsWrittenByAnotherProcess) {
    auto recordset = open("select * from pomiary;");
    insertFromAnotherProcess(7);
    recordset->Requery();
    EXPECT_EQ(recordset->RecordCount(), 1);
    EXPECT_EQ(recordset->Fields("Lp").toInt(), 7);
}

// A row of the recordset's own, stored after others wrote to the file, does not hide their
// rows: the next Requery reads them too.
TEST_F(RecordsetTest, RowsWrittenElsewhereBeforeAnOwnRowAreSeenByTheNextRequery) {
    // Three writers that differ in timing: one has committed before the own row is stored, one
    // still holds the write lock for 300 ms so that Update has to wait, and one writes from within
    // this process.
    const std::pair<const char*, std::function<void()>> writers[] = {
        {"another process", [&] { insertFromAnotherProcess(7); }},
        {"another process whose write the own row waits for",
         [&] { insertFromAnotherProcess(7, 300); }},
        {"another connection of this process",
         [&] { test::insertMeasurement(connectionText, 7, 7.0); }},
    };
    for (const auto& [writer, insertSeven] : writers) {
        db::Connection connection;
        connection.Open(connectionText);
        // Empties the table so each writer starts from the same state; the recordset opened next
        // has a copy with no rows.
        connection.Execute("DELETE * FROM pomiary;");
        auto recordset = open("select * from pomiary;");
        insertSeven();
        recordset->AddNew();
        recordset->setField("Lp", 1);
        recordset->Update();
        // Only the writer with a hold leaves m_other set. Its child is reaped before the Requery,
        // which also confirms that its commit succeeded.
        if (m_other != 0)
            waitForOtherProcess();
        recordset->Requery();
        // Rows come in the order they were stored, not by Lp: 7 went in before the own row 1.
        EXPECT_EQ(recordset->GetRows(-1, {"Lp"})[0], QVariantList({7, 1})) << writer;
    }
}

// A row is on disk once Update returns: a process that dies right after it, without closing
// anything, leaves the row to every later reader, and the open file commits to a write-ahead
// log that is synced in full.
TEST_F(RecordsetTest, AnAddedRowOutlivesAProcessThatDiesRightAfterUpdate) {
    const pid_t child = fork();
    if (child == 0) {
        db::Recordset rows;
        rows.Open("select * from pomiary;", connectionText);
        rows.AddNew();
        rows.setField("Lp", 5);
        rows.setField("Masa", 12.5);
        rows.Update();
        // Leaves without running the destructor of rows, so the database is never closed in an
        // orderly way. A normal close could move the log's content into the main file and hide a
        // row that was not yet durable.
        _exit(0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_EQ(status, 0);
    // Reads through plain SQLite calls, so the values come from the file and not from anything the
    // recordset classes keep in memory.
    sqlite3* other = nullptr;
    sqlite3_open(QFile::encodeName(folder.filePath("sample.mdb")).constData(), &other);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(other, "SELECT Lp, Masa FROM pomiary", -1, &select, nullptr);
    ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(select, 0), 5);
    EXPECT_EQ(sqlite3_column_double(select, 1), 12.5);
    sqlite3_finalize(select);
    sqlite3_close(other);

    auto rows = open("select * from pomiary;");
    // The synchronous setting belongs to a connection and is not stored in the file, so it has to
    // be asked on the recordset's own open file.
    db::Statement settings(*rows->file(), "PRAGMA synchronous");
    ASSERT_TRUE(settings.step());
    EXPECT_EQ(settings.value(0).toInt(), 2) << "every commit synced in full";
    db::Statement journal(*rows->file(), "PRAGMA journal_mode");
    ASSERT_TRUE(journal.step());
    EXPECT_EQ(journal.value(0).toString(), "wal");
}

// A table's values are read when asked for, block by block; every row reads as stored, also
// across blocks, after a change of a row, and after another connection deleted a row (a row of
// nulls, never another row's values).
TEST_F(RecordsetTest, ALargeTableReadsEveryRowAsStoredAfterChangesAndDeletionsElsewhere) {
    db::DatabaseFile::open(db::dataSourceOf(connectionText))
        ->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
               "INSERT INTO pomiary (Lp, Masa) SELECT i, i * 0.5 FROM n");
    auto recordset = open("select * from pomiary;");
    ASSERT_EQ(recordset->RecordCount(), 1000);
    // Jumps far into the table and then back, so that rows are fetched out of order before the
    // change below.
    recordset->setAbsolutePosition(700);
    EXPECT_EQ(recordset->Fields("Lp").toInt(), 700);
    recordset->setAbsolutePosition(65);
    // setField without a preceding AddNew edits the current row. Lp 65 gets 1.25 in place of 65 *
    // 0.5 = 32.5.
    recordset->setField("Masa", 1.25);
    recordset->Update();
    // Deletes the neighbour of the changed row behind the recordset's back. Without a Requery the
    // recordset still counts 1000 rows, and row 66 has nothing left to read.
    db::DatabaseFile::open(db::dataSourceOf(connectionText))
        ->exec("DELETE FROM pomiary WHERE Lp = 66");

    const QList<QVariantList> all = [&] {
        recordset->MoveFirst();
        return recordset->GetRows(-1, {"Lp", "Masa"});
    }();
    for (int row = 0; row < 1000; ++row) {
        const int lp = row + 1;
        // For example, row index 65 is Lp 66 and expects two nulls, index 64 expects 65 and 1.25,
        // and index 66 expects 67 and 33.5. A shift by one after the deletion would show here.
        const QVariantList expected = lp == 66 ? QVariantList{QVariant(), QVariant()}
                                               : QVariantList{lp, lp == 65 ? 1.25 : lp * 0.5};
        EXPECT_EQ((QVariantList{all[0][row], all[1][row]}), expected) << "row " << lp;
    }
    // GetRows has left the recordset at Eof, but valueAt takes its own row index from 0 and needs
    // no current record.
    EXPECT_EQ(recordset->valueAt(999, 0).toInt(), 1000);
}

// The grid reads the last rows after every weighing: rows added to a block already read, by the
// recordset itself or elsewhere, read as stored, across the end of a block too.
TEST_F(RecordsetTest, RowsAddedAfterTheirBlockWasReadReadAsStored) {
    auto recordset = open("select * from pomiary;");
    for (int lp = 1; lp <= 70; ++lp) {
        // Every third row comes from another connection and is picked up by Requery; the others go
        // through the recordset itself. Both ways of growing the copy are thus mixed.
        if (lp % 3 == 0) {
            test::insertMeasurement(connectionText, lp, lp * 0.5);
            recordset->Requery();
        } else {
            recordset->AddNew();
            recordset->setField("Lp", lp);
            recordset->setField("Masa", lp * 0.5);
            recordset->Update();
        }
        // Checks the newest row and the one before it after each step, so a block read while
        // partly filled is read again as it grows. With a single row, both indexes are 0.
        for (const int row : {lp - 1, lp > 1 ? lp - 2 : 0}) {
            EXPECT_EQ((QVariantList{recordset->valueAt(row, 0), recordset->valueAt(row, 4)}),
                      (QVariantList{row + 1, (row + 1) * 0.5}))
                << "row " << row + 1 << " after " << lp << " rows";
        }
    }
}

TEST_F(RecordsetTest, DeleteRemovesTheCurrentRowFromTheTable) {
    for (int lp = 1; lp <= 3; ++lp)
        test::insertMeasurement(connectionText, lp, lp);
    auto recordset = open("select * from pomiary;");
    recordset->setAbsolutePosition(2);
    recordset->Delete();
    EXPECT_EQ(recordset->RecordCount(), 2);
    // A bare table name is accepted as a source too. The second recordset reads the table afresh,
    // showing that the row is gone from the file and not just from the first copy.
    auto again = open("pomiary");
    EXPECT_EQ(again->GetRows(-1, {"lp"})[0], QVariantList({1, 3}));
}

TEST_F(RecordsetTest, FieldsKeepTheEngineTypesAndNullStaysNull) {
    const QDateTime when(QDate(2026, 5, 4), QTime(13, 14, 15));
    auto recordset = open("select * from pomiary;");
    recordset->AddNew();
    // Text that reads as a number is converted to the field's type: "12" comes back as the integer
    // 12.
    recordset->setField("Lp", "12");
    recordset->setField("data", when);
    recordset->setField("Timer", 2.5);
    recordset->setField("Masa", 7);
    recordset->setField("Jm", "g");
    recordset->setField("Opis", QVariant());
    recordset->Update();
    auto read = open("Select * from pomiary;");
    EXPECT_EQ(read->Fields("Lp"), QVariant(12));
    EXPECT_EQ(read->Fields("data").toDateTime(), when);
    // 2.5 lies halfway between 2 and 3 and goes to the even 2; ordinary rounding would give 3.
    EXPECT_EQ(read->Fields("Timer"), QVariant(2)) << "whole numbers round half to even";
    EXPECT_EQ(read->Fields("Masa"), QVariant(7.0));
    EXPECT_TRUE(read->Fields("Opis").isNull());
    // Nr_wagi was never assigned, while Opis was explicitly set to null; both read as null.
    EXPECT_TRUE(read->Fields("Nr_wagi").isNull());
}

TEST_F(RecordsetTest, DateAndTimeTextsAreReadByTheUsersFormats) {
    rt::setUserLocale(QLocale(QLocale::Polish, QLocale::Poland));
    win32::SetLocaleInfoA(win32::LOCALE_USER_DEFAULT, win32::LOCALE_SSHORTDATE, "yyyy-MM-dd");
    auto recordset = open("select * from pomiary;");
    recordset->AddNew();
    recordset->setField("data", "2026-05-04");
    recordset->setField("Godzina", "13:14:15");
    recordset->Update();
    EXPECT_EQ(recordset->Fields("data").toDateTime(), QDateTime(QDate(2026, 5, 4), QTime(0, 0)));
    // A time without a date falls on 30 December 1899, day zero of OLE Automation dates, just as a
    // date without a time above means midnight.
    EXPECT_EQ(recordset->Fields("Godzina").toDateTime(),
              QDateTime(QDate(1899, 12, 30), QTime(13, 14, 15)));
    EXPECT_EQ(writeFailure("data", "not a date"), "Type mismatch");
    // The locale was set through a global call and would otherwise carry over into later tests.
    rt::resetUserLocale();
}

TEST_F(RecordsetTest, WritesTheEngineRefusesFailWithItsTexts) {
    EXPECT_EQ(writeFailure("Jm", "gram"), db::jetText(db::JetFailure::FieldTooSmall));
    EXPECT_EQ(writeFailure("Opis", ""), db::jetText(db::JetFailure::ZeroLengthString, "Opis"));
    // 3e9 is beyond 2147483647, the largest 32-bit signed integer, so it overflows, whereas "abc"
    // is no number at all and gives a type mismatch.
    EXPECT_EQ(writeFailure("Lp", 3e9), db::jetText(db::JetFailure::NumericOverflow));
    EXPECT_EQ(writeFailure("Lp", "abc"), "Type mismatch");
    EXPECT_EQ(writeFailure("Opis", QString(50, 'x')), "written");
}

TEST_F(RecordsetTest, ARefusedWriteLeavesTheRecordsetUsableForTheNextRow) {
    auto recordset = open("select * from pomiary;");
    recordset->AddNew();
    recordset->setField("Jm", "g");
    {
        // The full disk lasts only for this block, so the second Update below has room again.
        test::FullDisk full;
        EXPECT_THROW(recordset->Update(), rt::RuntimeError);
    }
    // The failed Update has dropped the pending row and ended the edit. The count of 1 at the end
    // confirms that the refused row left no trace in the copy.
    EXPECT_FALSE(recordset->editing());
    recordset->AddNew();
    recordset->setField("Jm", "kg");
    recordset->Update();
    EXPECT_EQ(recordset->RecordCount(), 1);
    EXPECT_EQ(recordset->Fields("Jm"), QVariant("kg"));
}

TEST_F(RecordsetTest, AValueTheFieldCannotTakeIsRefusedAtItsAssignmentAndTheRowStoredWithoutIt) {
    auto recordset = open("select * from pomiary;");
    recordset->AddNew();
    recordset->setField("Masa", 5.0);
    // A refused assignment throws at once but leaves the edit open with the values accepted so
    // far, so the Update below still stores Masa and leaves the refused fields null.
    EXPECT_THROW(recordset->setField("Nr_wagi", "123"), rt::RuntimeError);
    EXPECT_THROW(recordset->setField("Jm", ""), rt::RuntimeError);
    recordset->Update();
    auto read = open("select * from pomiary;");
    ASSERT_EQ(read->RecordCount(), 1);
    EXPECT_EQ(read->Fields("Masa"), QVariant(5.0));
    EXPECT_TRUE(read->Fields("Nr_wagi").isNull());
    EXPECT_TRUE(read->Fields("Jm").isNull());
}

TEST_F(RecordsetTest, AWriteToAReadOnlyFileFailsWithATextNamingTheFile) {
    auto recordset = open("select * from pomiary;");
    // query_only makes SQLite refuse writes on this connection, which gives a read-only failure
    // without changing the file's permissions.
    recordset->file()->exec("PRAGMA query_only = 1");
    // AddNew and setField still succeed, because nothing is written to the file until Update.
    recordset->AddNew();
    recordset->setField("Masa", 5.0);
    try {
        recordset->Update();
        FAIL() << "written to a read-only file";
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.description(),
                  db::jetText(db::JetFailure::ReadOnly, recordset->file()->path()));
        EXPECT_TRUE(error.description().contains("sample.mdb"))
            << error.description().toStdString();
    }
    recordset->file()->exec("PRAGMA query_only = 0");
}

TEST_F(RecordsetTest, AWriteOnAFullDiskFailsWithATextNamingTheFileAndTheReason) {
    auto recordset = open("select * from pomiary;");
    recordset->AddNew();
    recordset->setField("Masa", 5.0);
    // Set up after the assignment, so that Update is the step that meets the full disk.
    test::FullDisk full;
    try {
        recordset->Update();
        FAIL() << "written on a full disk";
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.description(),
                  db::jetText(db::JetFailure::DiskFull, recordset->file()->path()));
        EXPECT_TRUE(error.description().contains("sample.mdb"))
            << error.description().toStdString();
    }
}

TEST_F(RecordsetTest, TheStatisticsQueryGivesTheSampleDeviationAndNoneForOneRow) {
    const QString query = "SELECT Max(masa) AS maksimum, Min(masa) AS minimum, StDev(masa) AS "
                          "odchylenie, Avg(masa) AS srednia , Sum(masa) AS suma ,count(*) as "
                          "ilosc FROM pomiary;";
    test::insertMeasurement(connectionText, 1, 1.0);
    // The sample deviation divides by n - 1, which is 0 for one row, so the result is null and not
    // 0.
    EXPECT_TRUE(open(query)->Fields("odchylenie").isNull());
    test::insertMeasurement(connectionText, 2, 3.0);
    auto statistics = open(query);
    // Masses 1 and 3 have the mean 2 and squared deviations 1 + 1 = 2. Divided by n - 1 = 1, this
    // gives the root of 2; dividing by n would give 1.
    EXPECT_DOUBLE_EQ(statistics->Fields("odchylenie").toDouble(), std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(statistics->Fields("srednia").toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(statistics->Fields("suma").toDouble(), 4.0);
    EXPECT_EQ(statistics->Fields("ilosc").toInt(), 2);
    // The columns are computed from many rows, so there is no stored row to write a value back to.
    EXPECT_THROW(statistics->setField("suma", 1), rt::RuntimeError);
}

TEST_F(RecordsetTest, TopOrderedByTimeGivesTheLatestWeighings) {
    auto recordset = open("select * from pomiary;");
    // Two seconds before midnight, so offsets 2 and 3 fall on the next day at 00:00:00 and
    // 00:00:01. A sort by time of day alone would put offsets 1 and 0 on top; the full time stamp
    // gives 3 and 2.
    const QDateTime start(QDate(2026, 1, 1), QTime(23, 59, 58));
    // Written out of time order, so only the sort by time stamp can give the answer.
    for (int offset : {2, 0, 3, 1}) {
        recordset->AddNew();
        recordset->setField("Godzina", start.addSecs(offset));
        recordset->setField("LpTekst", QString::number(offset));
        recordset->setField("Masa", offset);
        recordset->Update();
    }
    auto top = open("select top 2 lptekst, masa from pomiary order by godzina desc");
    EXPECT_EQ(top->GetRows(-1, {"LPTEKST"})[0], QVariantList({"3", "2"}));
}

TEST_F(RecordsetTest, ASecondStatementAfterTheFirstIsRefused) {
    test::insertMeasurement(connectionText, 1, 1.0);
    db::Connection connection;
    connection.Open(connectionText);
    try {
        // The first statement matches no row, since only Lp 1 exists. The count of 1 at the end
        // therefore shows that the table was not dropped.
        connection.Execute("DELETE * FROM pomiary WHERE lp = 2; DROP TABLE pomiary");
        FAIL() << "ran two statements";
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.description(), db::jetText(db::JetFailure::ExtraCharacters));
    }
    EXPECT_EQ(open("pomiary")->RecordCount(), 1);
}

TEST_F(RecordsetTest, AMissingTableFailsWithItsName) {
    try {
        // The error comes out of Open itself, and its text carries the table name taken from the
        // query.
        open("select * from nothere;");
        FAIL();
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.description(), db::jetText(db::JetFailure::TableNotFound, "nothere"));
    }
}

} // namespace
