#include "app/core/compaction.h"

#include "platform/core/runtime_error.h"
#include "platform/db/jet_engine.h"
#include "platform/db/recordset.h"
#include "tests/app/core/store_fixture.h"
#include "tests/support/full_disk.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

class CompactionTest : public ::testing::Test, public test::StoreFixture {
protected:
    QString dane = folder.filePath("dane.mdb");

    void compact(const QString& path) { Module1::KompaktujBaze(state, folder.path(), path); }

    // A compaction whose second copy (back under the file's own name) fails, as when the
    // machine stops between the two.
    void compactInterruptedBetweenCopies(const QString& path) {
        int calls = 0;
        Module1::KompaktujBaze(state, folder.path(), path,
                               [&](const QString& source, const QString& target) {
                                   if (++calls == 2)
                                       rt::raise(rt::kDeviceIoError);
                                   jro::JetEngine::CompactDatabase(source, target);
                               });
    }
};

TEST_F(CompactionTest, CompactsTheFileInPlaceWithEveryRowAndLeavesTheScratchCopy) {
    addMeasurements("dane.mdb", {1, 2, 3});
    compact(dane);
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
    Module1::KompaktujBaze(state, folder.path(), dane,
                           [&](const QString& source, const QString& target) {
                               jro::JetEngine::CompactDatabase(source, target);
                               full.emplace();
                           });
    full.reset();
    EXPECT_FALSE(state.BazaSkompaktowana);
    EXPECT_EQ(rowsOf("dane.mdb"), 3);
}

TEST_F(CompactionTest, AFileThatIsOpenStaysAsItWasAndTheFailureIsQuiet) {
    addMeasurements("dane.mdb", {1, 2});
    db::Recordset open;
    open.Open("pomiary", textOf("dane.mdb"));
    const QByteArray before = folder.read("dane.mdb");
    compact(dane);
    EXPECT_FALSE(state.BazaSkompaktowana);
    EXPECT_EQ(folder.read("dane.mdb"), before);
}

TEST_F(CompactionTest, TheFifthFailedAttemptSinceTheResetCountsAsDone) {
    const QString missing = folder.filePath("missing.mdb");
    state.LicznikKompaktowan = 0;
    std::vector<bool> flags;
    for (int attempt = 1; attempt <= 6; ++attempt) {
        compact(missing);
        flags.push_back(state.BazaSkompaktowana);
    }
    EXPECT_EQ(flags, std::vector<bool>({false, false, false, false, true, false}));
}

TEST_F(CompactionTest, ACompactionStoppedBetweenItsCopiesIsCompletedByTheNextCall) {
    addMeasurements("dane.mdb", {1, 2, 3, 4});
    compactInterruptedBetweenCopies(dane);
    EXPECT_FALSE(state.BazaSkompaktowana);
    ASSERT_FALSE(folder.exists("dane.mdb"));
    ASSERT_TRUE(folder.exists("dane2.mdb")) << "the only copy";

    compact(dane);
    EXPECT_TRUE(state.BazaSkompaktowana);
    EXPECT_EQ(rowsOf("dane.mdb"), 4);
}

TEST_F(CompactionTest, AnotherFilesInterruptedCopyIsBroughtBackBeforeItIsReplaced) {
    const QString series = makeSeriesFile("a.ser", {5, 6, 7});
    compactInterruptedBetweenCopies(series);
    ASSERT_FALSE(folder.exists("a.ser"));

    compact(dane);
    EXPECT_TRUE(state.BazaSkompaktowana);
    ASSERT_TRUE(folder.exists("a.ser"));
    EXPECT_EQ(rowsOf("a.ser"), 3);
}

TEST_F(CompactionTest, AScratchCopyOfUnknownOriginIsKeptWhileTheFileIsMissing) {
    QFile::rename(dane, folder.filePath("dane2.mdb"));
    const QByteArray copy = folder.read("dane2.mdb");
    compact(dane);
    EXPECT_FALSE(state.BazaSkompaktowana);
    EXPECT_EQ(folder.read("dane2.mdb"), copy);
}

} // namespace
