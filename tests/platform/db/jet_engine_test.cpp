#include "platform/db/jet_engine.h"

#include "platform/core/runtime_error.h"
#include "platform/db/database_file.h"
#include "platform/db/jet_error.h"
#include "platform/db/recordset.h"
#include "tests/platform/db/sample_database.h"
#include "tests/support/outside_program.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

QString compactionText(const QString& file) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file;
}

class Compaction : public ::testing::Test {
protected:
    test::TempFolder folder;
    QString source = folder.filePath("dane.mdb");
    QString target = folder.filePath("dane2.mdb");

    void SetUp() override {
        const QString text = test::createSampleDatabase(folder, "dane.mdb");
        for (int lp = 1; lp <= 50; ++lp)
            test::insertMeasurement(text, lp, lp * 0.5);
    }

    // The failure text of a compaction; the source stays as it was and no target appears.
    QString failure() {
        const QByteArray before = folder.read("dane.mdb");
        try {
            jro::JetEngine::CompactDatabase(compactionText(source), compactionText(target));
        } catch (const rt::RuntimeError& error) {
            EXPECT_EQ(folder.read("dane.mdb"), before);
            return error.description();
        }
        return "compacted";
    }
};

TEST_F(Compaction, WritesACompleteCopyThatOpensWithEveryRow) {
    {
        auto file = db::DatabaseFile::open(source);
        file->exec("WITH RECURSIVE n(i) AS (SELECT 51 UNION ALL SELECT i + 1 FROM n WHERE i < "
                   "5000) INSERT INTO pomiary (Lp, Opis) SELECT i, printf('%050d', i) FROM n");
        file->exec("DELETE FROM pomiary WHERE lp > 10");
    }
    EXPECT_EQ(failure(), "compacted");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).join(',').toStdString(),
              "dane.mdb,dane2.mdb");
    db::Recordset copy;
    copy.Open("pomiary", test::connectionTextFor(target));
    EXPECT_EQ(copy.RecordCount(), 10);
    EXPECT_LT(QFile(target).size(), QFile(source).size());
}

// A compacted file is one file at rest, with a rollback journal, whatever journal its source
// was left with (a write-ahead log after a hard end, for one).
TEST_F(Compaction, TheCopyIsOneFileWithARollbackJournal) {
    db::DatabaseFile::open(source, db::DatabaseFile::Use::Own)->exec("PRAGMA journal_mode = WAL");
    EXPECT_EQ(failure(), "compacted");
    sqlite3* copy = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(target).constData(), &copy), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    sqlite3_prepare_v2(copy, "PRAGMA journal_mode", -1, &mode, nullptr);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "delete");
    sqlite3_finalize(mode);
    sqlite3_close(copy);
    EXPECT_FALSE(folder.exists("dane2.mdb-wal"));
    db::Recordset rows;
    rows.Open("pomiary", test::connectionTextFor(target));
    EXPECT_EQ(rows.RecordCount(), 50);
}

// The copy reads the source as the engine reads beside other users: a file open in this process,
// or in another program between its statements, is copied, and a row the other program commits
// after the copy is in the source.
TEST_F(Compaction, CopiesAFileThatThisProcessOrAnotherProgramHasOpen) {
    db::Recordset open;
    open.Open("pomiary", test::connectionTextFor(source));
    test::OutsideSession other(source);
    other.run("select count(*) from pomiary;");
    EXPECT_EQ(failure(), "compacted");
    other.run("insert into pomiary (Lp) values (51);");
    EXPECT_EQ(test::outsideSql(source, "select count(*) from pomiary;"), "51");
    db::Recordset copy;
    copy.Open("pomiary", test::connectionTextFor(target));
    EXPECT_EQ(copy.RecordCount(), 50);
}

// Another program inside a transaction that keeps readers out: the compaction fails before
// anything is written, and works once the other program let go.
TEST_F(Compaction, FailsBeforeAnyChangeOnAFileInsideAnotherProgramsTransaction) {
    {
        test::OutsideSession other(source);
        other.run("begin exclusive;");
        EXPECT_NE(failure(), "compacted");
        EXPECT_FALSE(folder.exists("dane2.mdb"));
        other.run("insert into pomiary (Lp) values (51); commit;");
    }
    EXPECT_EQ(failure(), "compacted");
    db::Recordset copy;
    copy.Open("pomiary", test::connectionTextFor(target));
    EXPECT_EQ(copy.RecordCount(), 51);
}

TEST_F(Compaction, LeavesAFileWithoutAWriteBitAsItIs) {
    folder.makeReadOnly("dane.mdb");
    EXPECT_EQ(failure(), db::jetText(db::JetFailure::ReadOnly, source));
    EXPECT_FALSE(folder.hasWriteBit("dane.mdb"));
    EXPECT_FALSE(folder.exists("dane2.mdb"));
}

TEST_F(Compaction, FailsOnAMissingOrForeignSourceAndOnAnExistingTarget) {
    folder.write("dane2.mdb", "already here");
    EXPECT_EQ(failure(), db::jetText(db::JetFailure::DatabaseExists, target));
    EXPECT_EQ(folder.read("dane2.mdb"), "already here");
    QFile::remove(target);

    QFile::remove(source);
    EXPECT_EQ(failure(), db::jetText(db::JetFailure::FileNotFound, source));
    folder.write("dane.mdb", "no database");
    EXPECT_EQ(failure(), db::jetText(db::JetFailure::UnrecognizedFormat, source));
    EXPECT_FALSE(folder.exists("dane2.mdb"));
}

} // namespace
