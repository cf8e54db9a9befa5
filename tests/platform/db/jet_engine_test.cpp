#include "platform/db/jet_engine.h"

#include "platform/core/runtime_error.h"
#include "platform/db/database_file.h"
#include "platform/db/jet_error.h"
#include "platform/db/recordset.h"
#include "tests/platform/db/sample_database.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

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
    db::Recordset copy;
    copy.Open("pomiary", test::connectionTextFor(target));
    EXPECT_EQ(copy.RecordCount(), 10);
    EXPECT_LT(QFile(target).size(), QFile(source).size());
    EXPECT_FALSE(folder.exists("dane2.mdb.compacting"));
}

// The engine's copy comes out with a rollback journal; the compacted file keeps the journal mode
// of its source, so the live store stays on its write-ahead log and a series file stays one file.
TEST_F(Compaction, TheCopyKeepsTheJournalModeOfItsSource) {
    const auto journalMode = [](const QString& path) {
        auto file = db::DatabaseFile::open(path);
        db::Statement mode(*file, "PRAGMA journal_mode");
        mode.step();
        return mode.value(0).toString();
    };
    EXPECT_EQ(failure(), "compacted");
    EXPECT_EQ(journalMode(target), "delete");

    QFile::remove(target);
    db::DatabaseFile::open(source)->exec("PRAGMA journal_mode = WAL");
    EXPECT_EQ(failure(), "compacted");
    EXPECT_EQ(journalMode(target), "wal");
    EXPECT_FALSE(folder.exists("dane2.mdb-wal"));
    db::Recordset copy;
    copy.Open("pomiary", test::connectionTextFor(target));
    EXPECT_EQ(copy.RecordCount(), 50);
}

TEST_F(Compaction, FailsBeforeAnyChangeOnAFileOpenInThisProcess) {
    db::Recordset open;
    open.Open("pomiary", test::connectionTextFor(source));
    EXPECT_EQ(failure(), db::jetText(db::JetFailure::FileInUse, source));
    EXPECT_FALSE(folder.exists("dane2.mdb"));
}

TEST_F(Compaction, FailsBeforeAnyChangeOnAFileOpenInAnotherProcess) {
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const QByteArray path = QFile::encodeName(source);
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(path.constData(), O_RDONLY);
        ::flock(fd, LOCK_SH);
        char byte = 'x';
        (void)!::write(ready[1], &byte, 1);
        (void)!::read(release[0], &byte, 1);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(failure(), db::jetText(db::JetFailure::FileInUse, source));
    (void)!::write(release[1], &byte, 1);
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(folder.exists("dane2.mdb"));
    EXPECT_EQ(failure(), "compacted") << "works once the other process let go";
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
