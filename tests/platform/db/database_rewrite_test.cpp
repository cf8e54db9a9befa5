// Rewriting a database file that exists, through the engine, beside other programs that have it
// open, under faults at every write, and at destinations the engine treats differently.
#include "platform/db/database_rewrite.h"

#include "platform/core/runtime_error.h"
#include "platform/db/jet_error.h"
#include "tests/platform/db/sample_database.h"
#include "tests/support/full_disk.h"
#include "tests/support/outside_program.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kOld = "1,2,3,4";
const std::string kNew = "7,8";

class DatabaseRewrite : public ::testing::Test {
protected:
    test::TempFolder folder;
    QString path = folder.filePath("seria.ser");
    QString built = folder.filePath("seria.ser.built");

    // A file of ours holding rows numbered by `numbers`, written by the engine's SQL.
    QString makeFile(const QString& name, const QList<int>& numbers) const {
        const QString text = test::createSampleDatabase(folder, name);
        for (int lp : numbers)
            test::insertMeasurement(text, lp, lp * 0.5);
        return folder.filePath(name);
    }
    void makeBuilt() const { makeFile("seria.ser.built", {7, 8}); }
    // The old file: one row in the file itself and three in the log of a writer that ended
    // hard, which the engine plays in when it next reads the file.
    void makeOldWithRowsInItsLog() const {
        makeFile("seria.ser", {1});
        test::killWriterHoldingLog(path, "insert into pomiary (Lp) values (2), (3), (4);");
        ASSERT_TRUE(folder.exists("seria.ser-wal"));
    }

    // The row numbers at the name, as another program reads them; "damaged" unless the engine
    // finds the file whole.
    std::string numbersAt(const QString& name) const {
        if (test::outsideSql(name, "pragma integrity_check;") != "ok")
            return "damaged";
        return test::outsideSql(name, "select group_concat(Lp) from pomiary;").toStdString();
    }
    std::string failureOfRewrite() const {
        try {
            db::RewriteDatabaseFile(built, path);
        } catch (const rt::RuntimeError& error) {
            return error.description().toStdString();
        }
        return "rewritten";
    }
    ino_t inode() const {
        struct stat status {};
        ::stat(QFile::encodeName(path).constData(), &status);
        return status.st_ino;
    }
};

// Each destination ends holding exactly the new rows under its own name and inode (a file that
// is no database aside: it is replaced whole), and the built file is gone.
TEST_F(DatabaseRewrite, EveryKindOfDestinationTakesExactlyTheNewContent) {
    struct Case {
        const char* name;
        std::function<void()> make;
        bool sameInode;
    };
    const Case cases[] = {
        {"rollback journal",
         [this] {
             makeFile("seria.ser", {1, 2, 3, 4});
         },
         true},
        {"write-ahead log with rows in it after a hard end", [this] { makeOldWithRowsInItsLog(); },
         true},
        {"another page size, write-ahead log",
         [this] {
             makeFile("seria.ser", {1, 2, 3, 4});
             test::outsideSql(path, "pragma page_size = 1024; vacuum; pragma journal_mode = wal;");
         },
         true},
        {"another page size, rollback journal",
         [this] {
             makeFile("seria.ser", {1, 2, 3, 4});
             test::outsideSql(path, "pragma page_size = 16384; vacuum;");
         },
         true},
        {"a stale rollback journal of a tool killed hard",
         [this] {
             makeFile("seria.ser", {1, 2, 3, 4});
             test::OutsideSession tool(path);
             tool.run("pragma cache_size = 1; begin; delete from pomiary; "
                      "insert into pomiary (Lp) select 100 from pomiary;");
             tool.killHard();
         },
         true},
        {"another program's database",
         [this] {
             test::outsideSql(path, "create table other (x); insert into other values (1);");
         },
         true},
        {"no database at all", [this] { folder.write("seria.ser", "notes\n"); }, false},
        {"an empty file", [this] { folder.write("seria.ser", ""); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name :
             {"seria.ser", "seria.ser-wal", "seria.ser-shm", "seria.ser-journal"})
            QFile::remove(folder.filePath(name));
        c.make();
        makeBuilt();
        const ino_t before = inode();

        EXPECT_EQ(failureOfRewrite(), "rewritten");

        EXPECT_EQ(numbersAt(path), kNew);
        EXPECT_EQ(inode() == before, c.sameInode);
        EXPECT_FALSE(folder.exists("seria.ser.built"));
    }
}

// A database the engine cannot read is still a database: damaged in its header fields, or in its
// first bytes while another program has it open with rows in its log. It is never replaced, and
// stays byte for byte beside its log.
TEST_F(DatabaseRewrite, ADamagedDatabaseIsNeverReplaced) {
    struct Case {
        const char* name;
        int from;
        int count;
        bool heldWithALog;
    };
    for (const Case c : {Case{"header fields", 16, 84, false}, Case{"first bytes", 0, 16, true}}) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"seria.ser", "seria.ser-wal", "seria.ser-shm", "seria.ser.built"})
            QFile::remove(folder.filePath(name));
        makeFile("seria.ser", {1, 2});
        std::optional<test::OutsideSession> other;
        if (c.heldWithALog) {
            other.emplace(path);
            other->run("pragma journal_mode = wal; insert into pomiary (Lp) values (3); begin; "
                       "select count(*) from pomiary;");
        }
        QByteArray damaged = folder.read("seria.ser");
        damaged.replace(c.from, c.count, QByteArray(c.count, '\xff'));
        folder.write("seria.ser", damaged);
        const std::optional<QByteArray> log =
            c.heldWithALog ? std::optional(folder.read("seria.ser-wal")) : std::nullopt;
        makeBuilt();

        EXPECT_EQ(failureOfRewrite(),
                  db::jetText(db::JetFailure::UnrecognizedFormat, path).toStdString());

        EXPECT_EQ(folder.read("seria.ser"), damaged);
        if (log)
            EXPECT_EQ(folder.read("seria.ser-wal"), *log);
        EXPECT_TRUE(folder.exists("seria.ser.built"));
    }
}

TEST_F(DatabaseRewrite, ASymbolicLinkIsWrittenThroughAndStaysALink) {
    for (bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "to a file" : "to a free name");
        const QString target = folder.filePath(exists ? "elsewhere.ser" : "free.ser");
        if (exists)
            makeFile("elsewhere.ser", {1, 2, 3, 4});
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(target, path));
        makeBuilt();

        EXPECT_EQ(failureOfRewrite(), "rewritten");

        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_EQ(numbersAt(target), kNew);
    }
}

// Another program that has the file open between its statements keeps a valid handle: what it
// writes after the rewrite is in the file at its name, beside the new rows.
TEST_F(DatabaseRewrite, AnotherProgramWithTheFileOpenIdleWritesIntoTheRewrittenFile) {
    for (const char* mode : {"delete", "wal"}) {
        SCOPED_TRACE(mode);
        QFile::remove(path);
        makeFile("seria.ser", {1, 2, 3, 4});
        test::OutsideSession other(path);
        other.run(
            QStringLiteral("pragma journal_mode = %1; select count(*) from pomiary;").arg(mode));
        makeBuilt();
        EXPECT_TRUE(db::FreeToRewrite(path));

        EXPECT_EQ(failureOfRewrite(), "rewritten");

        EXPECT_EQ(other.run("insert into pomiary (Lp) values (9); select count(*) from pomiary;")
                      .toStdString(),
                  "3");
        EXPECT_EQ(numbersAt(path), "7,8,9");
    }
}

// The program in a PID namespace of its own (a sandbox, a container) sees no other process, and
// needs not: the engine's locks tell "in use" across namespaces, and the other program's later
// rows still land in the rewritten file.
TEST_F(DatabaseRewrite, InAPidNamespaceOfItsOwnTheRewriteKeepsAnotherProgramsHandleValid) {
    makeFile("seria.ser", {1, 2, 3, 4});
    test::OutsideSession other(path);
    other.run("select count(*) from pomiary;");
    makeBuilt();
    const pid_t child = fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWPID | CLONE_NEWNS) != 0)
            _exit(77);
        const pid_t inside = fork();
        if (inside == 0) {
            // Process 1 of the new namespace, with a process folder that shows only it.
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("proc", "/proc", "proc", 0, nullptr) != 0)
                _exit(77);
            try {
                db::RewriteDatabaseFile(built, path);
            } catch (const rt::RuntimeError&) {
                _exit(1);
            }
            _exit(0);
        }
        int status = 0;
        waitpid(inside, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "this system gives no PID namespace to the test";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    other.run("insert into pomiary (Lp) values (9);");
    EXPECT_EQ(numbersAt(path), "7,8,9");
}

// Inside another program's transaction the file is in use: the check says so, a rewrite fails
// as the engine does, and nothing changes, the built file included.
TEST_F(DatabaseRewrite, AFileInsideAnotherProgramsTransactionIsInUseAndStaysByteForByte) {
    for (const char* hold : {"begin exclusive;", "pragma journal_mode = wal; begin immediate; "
                                                 "insert into pomiary (Lp) values (5);"}) {
        SCOPED_TRACE(hold);
        QFile::remove(path);
        QFile::remove(built);
        makeFile("seria.ser", {1, 2, 3, 4});
        makeBuilt();
        test::OutsideSession other(path);
        other.run(hold);
        const QByteArray before = folder.read("seria.ser");
        const QByteArray builtBefore = folder.read("seria.ser.built");

        EXPECT_FALSE(db::FreeToRewrite(path));
        EXPECT_EQ(failureOfRewrite(), db::jetText(db::JetFailure::FileInUse, path).toStdString());
        try {
            db::CompactDatabaseFile(path);
            ADD_FAILURE() << "compacted a file in use";
        } catch (const rt::RuntimeError& error) {
            EXPECT_EQ(error.description().toStdString(),
                      db::jetText(db::JetFailure::FileInUse, path).toStdString());
        }

        EXPECT_EQ(folder.read("seria.ser"), before);
        EXPECT_EQ(folder.read("seria.ser.built"), builtBefore);
        other.run("rollback;");
    }
}

TEST_F(DatabaseRewrite, AFileWithoutAWriteBitIsKeptAsItIs) {
    makeFile("seria.ser", {1, 2, 3, 4});
    makeBuilt();
    folder.makeReadOnly("seria.ser");
    EXPECT_FALSE(db::FreeToRewrite(path));
    EXPECT_EQ(failureOfRewrite(), db::jetText(db::JetFailure::ReadOnly, path).toStdString());
    EXPECT_EQ(numbersAt(path), kOld);
}

// A write or a sync that fails (a disk error) before the new content is committed ends the
// rewrite with the old file whole, the rows of its log included; one after the commit (folding
// the log in) costs nothing. Either way the outcome says which content the name holds.
TEST_F(DatabaseRewrite, AWriteErrorAtAnyChangeLeavesTheOldFileWithTheRowsOfItsLog) {
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        for (const char* name : {"seria.ser", "seria.ser-wal", "seria.ser-shm", "seria.ser-journal",
                                 "seria.ser.built"})
            QFile::remove(folder.filePath(name));
        makeOldWithRowsInItsLog();
        makeBuilt();
        std::string outcome;
        {
            const test::FaultAtChange fault(n, test::FaultAtChange::Fault::DiskError);
            outcome = failureOfRewrite();
            if (fault.changes() < n) {
                EXPECT_EQ(outcome, "rewritten");
                EXPECT_EQ(numbersAt(path), kNew);
                break;
            }
        }
        EXPECT_EQ(numbersAt(path), outcome == "rewritten" ? kNew : kOld) << outcome;
        ASSERT_LT(n, 200);
    }
}

// A process killed at any change a rewrite or a compaction in place makes (a kill -9, a power
// cut) leaves at the name the old content or the new, complete.
TEST_F(DatabaseRewrite, AKillAtAnyChangeLeavesTheOldOrTheNewContentWhole) {
    struct Operation {
        const char* name;
        std::function<void()> run;
        std::string after;
    };
    const Operation operations[] = {
        {"rewrite", [this] { db::RewriteDatabaseFile(built, path); }, kNew},
        {"compaction in place", [this] { db::CompactDatabaseFile(path); }, kOld},
    };
    for (const Operation& operation : operations) {
        for (bool wal : {false, true}) {
            bool killed = false;
            for (int n = 1;; ++n) {
                SCOPED_TRACE(QStringLiteral("%1 into a file with a %2, killed at change %3")
                                 .arg(operation.name)
                                 .arg(wal ? "write-ahead log" : "rollback journal")
                                 .arg(n)
                                 .toStdString());
                for (const char* name : {"seria.ser", "seria.ser-wal", "seria.ser-shm",
                                         "seria.ser-journal", "seria.ser.built"})
                    QFile::remove(folder.filePath(name));
                if (wal)
                    makeOldWithRowsInItsLog();
                else
                    makeFile("seria.ser", {1, 2, 3, 4});
                makeBuilt();
                const pid_t child = fork();
                if (child == 0) {
                    const test::FaultAtChange fault(n, test::FaultAtChange::Fault::Kill);
                    operation.run();
                    _exit(0);
                }
                int status = 0;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                const std::string numbers = numbersAt(path);
                if (WIFEXITED(status)) {
                    EXPECT_EQ(WEXITSTATUS(status), 0);
                    EXPECT_EQ(numbers, operation.after);
                    break;
                }
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
                EXPECT_TRUE(numbers == kOld || numbers == operation.after) << numbers;
                killed = true;
                ASSERT_LT(n, 300);
            }
            EXPECT_TRUE(killed);
        }
    }
}

// A name that takes a file only by rename never takes it in place of one that appeared there.
TEST_F(DatabaseRewrite, ANewNameIsNeverTakenFromAFileThatAppearedThere) {
    makeBuilt();
    folder.write("seria.ser", "appeared meanwhile");
    try {
        db::PlaceUnderNewName(built, path);
        ADD_FAILURE() << "replaced the file that appeared";
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.description().toStdString(),
                  db::jetText(db::JetFailure::DatabaseExists, path).toStdString());
    }
    EXPECT_EQ(folder.read("seria.ser"), "appeared meanwhile");
    EXPECT_TRUE(folder.exists("seria.ser.built"));
}

// A log left beside a name without a file belongs to a file that is gone: the new file does not
// take its rows.
TEST_F(DatabaseRewrite, ALogLeftByAFileThatIsGoneIsNotPlayedIntoTheNewFile) {
    makeOldWithRowsInItsLog();
    QFile::remove(path);
    makeBuilt();
    EXPECT_EQ(failureOfRewrite(), "rewritten");
    EXPECT_EQ(numbersAt(path), kNew);
}

TEST_F(DatabaseRewrite, CompactionInPlaceKeepsEveryRowAndAnIdleReadersHandle) {
    makeFile("seria.ser", {1, 2, 3, 4});
    test::outsideSql(path, "with recursive n(i) as (select 1 union all select i + 1 from n "
                           "where i < 3000) insert into pomiary (Lp, Opis) select 100, "
                           "printf('%050d', i) from n; delete from pomiary where Lp = 100;");
    const qint64 before = QFileInfo(path).size();
    test::OutsideSession other(path);
    other.run("select count(*) from pomiary;");

    db::CompactDatabaseFile(path);

    EXPECT_LT(QFileInfo(path).size(), before);
    other.run("insert into pomiary (Lp) values (5);");
    EXPECT_EQ(numbersAt(path), "1,2,3,4,5");
}

} // namespace
