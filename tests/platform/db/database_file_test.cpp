#include "platform/db/database_file.h"
#include "platform/db/database_rewrite.h"

#include "platform/core/runtime_error.h"
#include "platform/db/connection.h"
#include "platform/db/jet_error.h"
#include "tests/platform/db/sample_database.h"
#include "tests/support/forked_copy.h"
#include "tests/support/outside_program.h"

#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

QString failureOf(const QString& connectionText) {
    try {
        db::Connection connection;
        connection.Open(connectionText);
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.number(), db::kProviderError);
        return error.description();
    }
    return "opened";
}

TEST(DatabaseFile, AMissingFileFailsAsTheEngineReportsIt) {
    test::TempFolder folder;
    const QString path = folder.filePath("none.mdb");
    EXPECT_EQ(failureOf(test::connectionTextFor(path)), "Could not find file '" + path + "'.");
    EXPECT_FALSE(folder.exists("none.mdb"));
}

TEST(DatabaseFile, FilesThatAreNotOurDatabasesFailAsAnUnrecognizedFormat) {
    test::TempFolder folder;
    folder.write("text.mdb", "this is no database at all, just some text in a file");
    folder.write("empty.mdb", "");
    sqlite3* other = nullptr;
    sqlite3_open(folder.filePath("plain.mdb").toUtf8().constData(), &other);
    sqlite3_exec(other, "CREATE TABLE pomiary (x)", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    for (const QString name : {"text.mdb", "empty.mdb", "plain.mdb"}) {
        const QString path = folder.filePath(name);
        EXPECT_EQ(failureOf(test::connectionTextFor(path)),
                  "Unrecognized database format '" + path + "'.")
            << name.toStdString();
    }
}

// The users of one file in this process that come and go: a further user, a connection of its
// own, and the check before a rewrite, which finds the file worked on here.
void comeAndGoBeside(const QString& path) {
    db::DatabaseFile::open(path);
    db::DatabaseFile::open(path, db::DatabaseFile::Use::Own);
    EXPECT_FALSE(db::FreeToRewrite(path));
}

class SharedWithAnotherProgram : public ::testing::Test {
protected:
    test::TempFolder folder;
    QString text = test::createSampleDatabase(folder, "dane.mdb");
    QString path = folder.filePath("dane.mdb");

    void SetUp() override { db::DatabaseFile::open(path)->exec("PRAGMA journal_mode = WAL"); }
};

TEST_F(SharedWithAnotherProgram, AnOutsideReaderSeesEveryRowWrittenAfterItLooked) {
    const auto file = db::DatabaseFile::open(path);
    test::insertMeasurement(text, 1, 1.5);
    comeAndGoBeside(path);
    EXPECT_EQ(test::outsideSql(path, "select count(*) from pomiary;"), "1");
    test::insertMeasurement(text, 2, 2.5);
    EXPECT_EQ(test::outsideSql(path, "select count(*) from pomiary;"), "2");
    EXPECT_TRUE(folder.exists("dane.mdb-wal")) << "the log the program writes is still the file's";
}

// While another program holds the file for writing, a write tried without waiting fails at once
// with the lock the engine reports, and the next write waits the busy time-out again.
TEST_F(SharedWithAnotherProgram, AWriteWithoutWaitingFailsAtOnceWhileTheFileIsHeld) {
    const auto file = db::DatabaseFile::open(path);
    test::OutsideSession other(path);
    other.run("BEGIN EXCLUSIVE;");
    const QString insert = "INSERT INTO pomiary (Lp) VALUES (1)";
    // How long a write took to fail with the lock.
    const auto refusedAfter = [&](const std::function<void()>& write) -> qint64 {
        QElapsedTimer clock;
        clock.start();
        try {
            write();
        } catch (const rt::RuntimeError& error) {
            EXPECT_TRUE(db::isLocked(error)) << error.what();
            return clock.elapsed();
        }
        ADD_FAILURE() << "the write went through";
        return -1;
    };
    EXPECT_LT(refusedAfter([&] { file->withoutWaiting([&] { file->exec(insert); }); }), 1000);
    EXPECT_GE(refusedAfter([&] { file->exec(insert); }), 1900);
    other.run("ROLLBACK;");
    file->withoutWaiting([&] { file->exec(insert); });
    EXPECT_EQ(test::outsideSql(path, "select count(*) from pomiary;"), "1");
}

// The lock is told by what the engine failed with, not by the words of a message: another
// error worded the same, as a translated or a user's text may be, is not the lock.
TEST(DatabaseFile, OnlyTheEnginesOwnRefusalCountsAsTheLock) {
    EXPECT_FALSE(
        db::isLocked(rt::RuntimeError(db::kProviderError, db::jetText(db::JetFailure::Locked))));
    try {
        db::raiseJet(db::JetFailure::Locked);
    } catch (const rt::RuntimeError& error) {
        EXPECT_TRUE(db::isLocked(error));
    }
}

// A writer killed at once after its commits, with another program reading, writing and holding
// a read transaction between them: every committed row and the outside row are in the file.
TEST_F(SharedWithAnotherProgram, EveryCommittedRowSurvivesAHardEndAfterOutsideUse) {
    test::ForkedCopy writer([&](test::ForkedCopy& copy) {
        const auto file = db::DatabaseFile::open(path);
        for (int lp = 1; lp <= 5; ++lp) {
            test::insertMeasurement(text, lp, lp * 0.5);
            comeAndGoBeside(path);
            copy.tell(0);
            copy.awaitGoOn();
        }
        copy.holdUntilKilled();
    });
    ASSERT_GT(writer.pid(), 0);
    std::optional<test::OutsideSession> reader;
    for (int lp = 1; lp <= 5; ++lp) {
        ASSERT_TRUE(writer.heard().has_value());
        if (lp == 2) {
            EXPECT_EQ(test::outsideSql(path, "select count(*) from pomiary;"), "2");
        }
        if (lp == 3)
            test::outsideSql(path, "insert into pomiary (Lp, Masa, Jm) values (100, 9, 'g');");
        if (lp == 4) {
            reader.emplace(path);
            EXPECT_EQ(reader->run("begin; select count(*) from pomiary;"), "5");
        }
        writer.letGoOn();
    }
    writer.kill();
    reader.reset();
    EXPECT_EQ(test::outsideSql(
                  path, "select group_concat(Lp) from (select Lp from pomiary order by Lp);"),
              "1,2,3,4,5,100");
}

QString journalModeOf(const QString& path) {
    return test::outsideSql(path, "pragma journal_mode;");
}

// While open the file commits to a write-ahead log; closed by its last user it is one file with
// a rollback journal again, as a copy or a mail of it needs.
TEST(DatabaseFile, AFileKeepsALogWhileOpenAndRestsAsOneFile) {
    test::TempFolder folder;
    const QString text = test::createSampleDatabase(folder);
    const QString path = folder.filePath("sample.mdb");
    {
        const auto file = db::DatabaseFile::open(path);
        test::insertMeasurement(text, 1, 1.5);
        EXPECT_EQ(journalModeOf(path), "wal");
        EXPECT_EQ(test::outsideSql(path, "select count(*) from pomiary;"), "1");
    }
    EXPECT_EQ(journalModeOf(path), "delete");
    EXPECT_FALSE(folder.exists("sample.mdb-wal"));
    EXPECT_FALSE(folder.exists("sample.mdb-shm"));
}

// Even for a user the system lets write anything: the program's users of a file all write.
TEST(DatabaseFile, AFileWithoutAWriteBitIsRefusedAndKeptAsItIs) {
    test::TempFolder folder;
    const QString text = test::createSampleDatabase(folder);
    const QString path = folder.filePath("sample.mdb");
    folder.makeReadOnly("sample.mdb");
    const QByteArray before = folder.read("sample.mdb");
    EXPECT_EQ(failureOf(text), db::jetText(db::JetFailure::ReadOnly, path));
    EXPECT_FALSE(folder.hasWriteBit("sample.mdb"));
    EXPECT_EQ(folder.read("sample.mdb"), before);
}

TEST(DatabaseFile, OpensAFileItCreated) {
    test::TempFolder folder;
    EXPECT_EQ(failureOf(test::createSampleDatabase(folder)), "opened");
}

// Whatever a file defines may call only harmless functions, and its schema cannot be written
// through the connection, on every connection the layer makes.
TEST(DatabaseFile, EveryConnectionRunsTheEngineDefensively) {
    test::TempFolder folder;
    const QString path = folder.filePath("sample.mdb");
    const auto created = db::DatabaseFile::create(path);
    const auto shared = db::DatabaseFile::open(path);
    const auto readOnly = db::DatabaseFile::open(path, db::DatabaseFile::Use::ReadOnly);
    for (const auto& file : {created, shared, readOnly}) {
        int defensive = -1;
        sqlite3_db_config(file->handle(), SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive);
        db::Statement trusted(*file, "PRAGMA trusted_schema");
        ASSERT_TRUE(trusted.step());
        EXPECT_EQ(std::pair(defensive, trusted.integer(0)), std::pair(1, 0LL));
    }
}

} // namespace
