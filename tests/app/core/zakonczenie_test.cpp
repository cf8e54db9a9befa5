/*
 * Shows the closing window over a real store file and checks how often it tries to compact the
 * store before it unloads itself. The fixture's state carries the results: the count of attempts
 * and the flag that ends them.
 */
#include "app/core/zakonczenie.h"

#include "platform/db/database_file.h"
#include "platform/ui/form_ref.h"
#include "platform/ui/label.h"
#include "tests/app/core/store_fixture.h"
#include "tests/support/wait.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class ZakonczenieTest : public ::testing::Test, public test::StoreFixture {
protected:
    ZakonczenieTest() {
        QDir(folder.path()).mkpath("Language");
        state.ProgramFolder = folder.path();
        state.PlikJezykowy = "Test.lag";
    }
    // Shows the closing window and waits until it unloads itself.
    bool showUntilUnloaded() {
        bool unloaded = false;
        // Connected before Show, so that an early unload is not missed.
        QObject::connect(&window.get(), &ui::Form::unloaded, [&] { unloaded = true; });
        window->Show();
        return test::waitUntil([&] { return unloaded; }, 10000);
    }

    // Built from a factory, so a test can write the language file before it first uses the window.
    ui::FormRef<Zakonczenie> window{[this] { return std::make_unique<Zakonczenie>(state); }};
};

TEST_F(ZakonczenieTest, TranslatedItCompactsTheLiveStoreOnceAndUnloadsItself) {
    folder.write("Language/Test.lag",
                 "[D12]\r\nKompaktowanie bazy danych....=Compacting the database....\r\n");
    addMeasurements("dane.mdb", {1.0});
    EXPECT_EQ(window->Label1->Caption(), "Compacting the database....");

    ASSERT_TRUE(showUntilUnloaded());
    EXPECT_EQ(state.LicznikKompaktowan, 1);
    EXPECT_TRUE(state.BazaSkompaktowana);
    EXPECT_EQ(rowsOf("dane.mdb"), 1);
}

TEST_F(ZakonczenieTest, ALockedStoreGetsFiveAttemptsAndThenTheWindowUnloadsAnyway) {
    // Held open until the test ends, so that each attempt meets the lock.
    const auto held = db::DatabaseFile::open(folder.filePath("dane.mdb"));
    ASSERT_TRUE(showUntilUnloaded());
    EXPECT_EQ(state.LicznikKompaktowan, 5);
    // The flag is set after five failed attempts too, so it does not prove that the store was
    // compacted.
    EXPECT_TRUE(state.BazaSkompaktowana);
    EXPECT_FALSE(folder.exists("dane2.mdb"));
}

} // namespace
