/*
 * Checks the compaction of a store file, which goes through a scratch copy named dane2.mdb and
 * then back into the original file. Each test prepares a folder, runs the compaction and looks at
 * the rows left, the files present and the success flag in the program state. Failures are
 * reported through that flag and not by exceptions. The later tests start from leftovers in which
 * the scratch copy may hold the sole data of some file, and there the order of restoring and
 * overwriting decides whether rows survive.
 */
#include "app/core/compaction.h"

#include "platform/core/runtime_error.h"
#include "platform/db/jet_engine.h"
#include "platform/db/recordset.h"
#include "tests/app/core/store_fixture.h"
#include "tests/support/full_disk.h"
#include "tests/support/outside_program.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

namespace {

class CompactionTest : public ::testing::Test, public test::StoreFixture {
protected:
    // The folder belongs to a base class, which is constructed before this member, so it can be
    // used here.
    QString dane = folder.filePath("dane.mdb");

    void compact(const QString& path) { Module1::KompaktujBaze(state, folder.path(), path); }

    // What an older version left when it stopped between its two copies: the file gone, its
    // only copy in dane2.mdb, and the file's name noted beside it.
    void leaveAnOlderVersionsInterruptedCopyOf(const QString& name) {
        ASSERT_TRUE(QFile::rename(folder.filePath(name), folder.filePath("dane2.mdb")));
        folder.write("dane2.mdb.origin", folder.filePath(name).toUtf8());
    }
    // Tells a file rewritten in place from one replaced under the same name: a replacement would
    // have a different inode number.
    ino_t inodeOf(const QString& name) const {
        struct stat status {};
        ::stat(QFile::encodeName(folder.filePath(name)).constData(), &status);
        return status.st_ino;
    }
};

TEST_F(CompactionTest, CompactsTheFileInPlaceWithEveryRowAndLeavesTheScratchCopy) {
    addMeasurements("dane.mdb", {1, 2, 3});
    const ino_t file = inodeOf("dane.mdb");
    compact(dane);
    EXPECT_EQ(inodeOf("dane.mdb"), file) << "the file keeps its place";
    EXPECT_TRUE(state.BazaSkompaktowana);
    EXPECT_EQ(state.LicznikKompaktowan, 1);
    EXPECT_EQ(rowsOf("dane.mdb"), 3);
    EXPECT_TRUE(folder.exists("dane2.mdb"));
    EXPECT_FALSE(folder.exists("dane2.mdb.origin"));
    compact(dane);
    EXPECT_TRUE(state.BazaSkompaktowana) << "the scratch copy of the last one is replaced";
    EXPECT_EQ(rowsOf("dane.mdb"), 3);
}

TEST_F(CompactionTest, ADiskThatFillsAfterTheFirstCopyLeavesTheFileInPlace) {
    addMeasurements("dane.mdb", {1, 2, 3});
    std::optional<test::FullDiskForFiles> full;
    // The copying step is passed in so that the real compaction succeeds first and the disk fills
    // right after it. Writing the result back then finds no room, which is the moment when the
    // original could be damaged.
    Module1::KompaktujBaze(state, folder.path(), dane,
                           [&](const QString& source, const QString& target) {
                               jro::JetEngine::CompactDatabase(source, target);
                               full.emplace();
                           });
    // Room is given back before the checks open the store again.
    full.reset();
    EXPECT_FALSE(state.BazaSkompaktowana);
    EXPECT_EQ(rowsOf("dane.mdb"), 3);
}

// A file this program works on, or one inside another program's transaction, stays as it was,
// and the failure is quiet.
TEST_F(CompactionTest, AFileInUseStaysAsItWasAndTheFailureIsQuiet) {
    addMeasurements("dane.mdb", {1, 2});
    for (const bool here : {true, false}) {
        SCOPED_TRACE(here ? "open here" : "in another program's transaction");
        // Both holders live inside the loop body, so the first case has let go of the file before
        // the second takes its lock.
        std::optional<db::Recordset> open;
        std::optional<test::OutsideSession> other;
        if (here) {
            open.emplace();
            open->Open("pomiary", textOf("dane.mdb"));
        } else {
            other.emplace(dane);
            other->run("begin exclusive;");
        }
        const QByteArray before = folder.read("dane.mdb");
        compact(dane);
        EXPECT_FALSE(state.BazaSkompaktowana);
        EXPECT_EQ(folder.read("dane.mdb"), before);
    }
}

// Another program that has the file open between its statements keeps it: what it writes after
// the compaction is in the file.
TEST_F(CompactionTest, AnotherProgramWithTheFileOpenWritesIntoTheCompactedFile) {
    addMeasurements("dane.mdb", {1, 2});
    test::OutsideSession other(dane);
    // Makes the other program really read the file, and leaves no transaction open once the
    // statement has finished.
    other.run("select count(*) from pomiary;");
    compact(dane);
    EXPECT_TRUE(state.BazaSkompaktowana);
    // Had the compaction put a new file in place of the old one, this session would write its row
    // into the detached old file and the count would stay at 2.
    other.run("insert into pomiary (Lp) values (3);");
    EXPECT_EQ(rowsOf("dane.mdb"), 3);
}

TEST_F(CompactionTest, TheFifthFailedAttemptSinceTheResetCountsAsDone) {
    const QString missing = folder.filePath("missing.mdb");
    state.LicznikKompaktowan = 0;
    std::vector<bool> flags;
    for (int attempt = 1; attempt <= 6; ++attempt) {
        compact(missing);
        flags.push_back(state.BazaSkompaktowana);
    }
    // The sixth attempt reads false again, so each attempt sets the flag anew instead of leaving
    // it as the fifth left it.
    EXPECT_EQ(flags, std::vector<bool>({false, false, false, false, true, false}));
}

TEST_F(CompactionTest, AnOlderVersionsCompactionStoppedBetweenItsCopiesIsCompleted) {
    addMeasurements("dane.mdb", {1, 2, 3, 4});
    // From here dane.mdb no longer exists. The note is what tells that the scratch copy belongs to
    // it, and the four rows can come from nowhere else.
    leaveAnOlderVersionsInterruptedCopyOf("dane.mdb");

    compact(dane);
    EXPECT_TRUE(state.BazaSkompaktowana);
    EXPECT_EQ(rowsOf("dane.mdb"), 4);
    EXPECT_FALSE(folder.exists("dane2.mdb.origin"));
}

TEST_F(CompactionTest, AnotherFilesInterruptedCopyIsBroughtBackBeforeItIsReplaced) {
    makeSeriesFile("a.ser", {5, 6, 7});
    // The scratch copy now holds the sole rows of a.ser. Compacting dane.mdb needs the same
    // scratch name, so a.ser has to be restored first or its three rows are lost.
    leaveAnOlderVersionsInterruptedCopyOf("a.ser");

    compact(dane);
    EXPECT_TRUE(state.BazaSkompaktowana);
    ASSERT_TRUE(folder.exists("a.ser"));
    EXPECT_EQ(rowsOf("a.ser"), 3);
}

TEST_F(CompactionTest, AScratchCopyOfUnknownOriginIsKeptWhileTheFileIsMissing) {
    // No note is written this time, so nothing says whose rows the copy holds. It must stay byte
    // for byte, and the attempt counts as failed.
    QFile::rename(dane, folder.filePath("dane2.mdb"));
    const QByteArray copy = folder.read("dane2.mdb");
    compact(dane);
    EXPECT_FALSE(state.BazaSkompaktowana);
    EXPECT_EQ(folder.read("dane2.mdb"), copy);
}

} // namespace
