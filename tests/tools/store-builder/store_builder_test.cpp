// The live store as the build produces it into the program folder.
#include "platform/core/runtime_error.h"
#include "platform/db/database_file.h"
#include "platform/db/jet_error.h"
#include "platform/db/recordset.h"
#include "tests/support/temp_folder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Gives each test its own copy of the built store, so rows added by one test are not seen by
// another and the built file stays unchanged.
class LiveStoreFile : public ::testing::Test {
protected:
    test::TempFolder folder;
    QString text;

    // The path of the built store comes from the environment. If the variable is unset or the copy
    // fails, the fatal assertion keeps the test body from running.
    void SetUp() override {
        const QString built = qEnvironmentVariable("POMIAR_STORE_TEMPLATE");
        ASSERT_TRUE(QFile::copy(built, folder.filePath("dane.mdb")));
        text = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + folder.filePath("dane.mdb") +
               ";Persist Security Info=False";
    }

    QStringList fieldsOf(const QString& table) {
        db::Recordset recordset;
        recordset.Open(table, text);
        QStringList names;
        for (int i = 0; i < recordset.fieldCount(); ++i)
            names.append(recordset.fieldName(i));
        return names;
    }

    // Adds a cycle window; tells the failure text, or "stored".
    QString addWindow(db::Recordset& cykl, int start, int stop) {
        // Turns the exception into text, so that a refusal can be compared with the expected
        // message and the test can go on with the same recordset.
        try {
            cykl.AddNew();
            cykl.setField("start", QString::number(start));
            cykl.setField("Stop", QString::number(stop));
            cykl.Update();
        } catch (const rt::RuntimeError& error) {
            return error.description();
        }
        return "stored";
    }
};

TEST_F(LiveStoreFile, HasTheFourTablesWithTheirFieldsInOrder) {
    EXPECT_EQ(fieldsOf("pomiary"), QStringList({"Lp", "data", "Godzina", "Timer", "Masa", "Jm",
                                                "LpTekst", "Nr_wagi", "status", "Opis"}));
    EXPECT_EQ(fieldsOf("temp"),
              QStringList({"Lp1", "data1", "Godzina1", "Timer1", "Masa1", "Jm1", "Opis1", "Lp2",
                           "data2", "Godzina2", "Timer2", "Masa2", "Jm2", "Opis2"}));
    EXPECT_EQ(fieldsOf("raport"), QStringList({"Raport"}));
    EXPECT_EQ(fieldsOf("cykl"), QStringList({"start", "Stop"}));
}

TEST_F(LiveStoreFile, KeepsAWriteAheadLogThatLeavesOneFileWhenClosed) {
    {
        db::Recordset rows;
        rows.Open("select * from pomiary;", text);
        rows.AddNew();
        rows.setField("Masa", 1.5);
        rows.Update();
        // A second connection, opened while the recordset still holds the store, asks SQLite for
        // the journal mode in use.
        auto file = db::DatabaseFile::open(folder.filePath("dane.mdb"));
        db::Statement mode(*file, "PRAGMA journal_mode");
        ASSERT_TRUE(mode.step());
        EXPECT_EQ(mode.value(0).toString(), "wal");
        EXPECT_TRUE(folder.exists("dane.mdb-wal"));
    }
    // Leaving the block closed both connections. SQLite moves the log into the main file and
    // deletes it when the last connection closes, so the row must now be found in dane.mdb alone.
    EXPECT_FALSE(folder.exists("dane.mdb-wal"));
    db::Recordset rows;
    rows.Open("pomiary", text);
    EXPECT_EQ(rows.RecordCount(), 1);
}

TEST_F(LiveStoreFile, MeasurementsReadBackInTheOrderTheyWereAdded) {
    // The masses are indexed, so only the table order keeps them in the order of weighing.
    db::Recordset rows;
    rows.Open("select * from pomiary;", text);
    // Neither ascending nor descending, so reading in index order would give a different list.
    for (const double mass : {3.0, 1.0, 2.0}) {
        rows.AddNew();
        rows.setField("Masa", mass);
        rows.Update();
    }
    db::Recordset masses;
    masses.Open("select masa from pomiary;", text);
    EXPECT_EQ(masses.GetRows()[0], QVariantList({3.0, 1.0, 2.0}));
}

TEST_F(LiveStoreFile, ACycleWindowThatOverlapsAStoredOneIsRefused) {
    db::Recordset cykl;
    cykl.Open("cykl", text);
    const QString refused = db::jetText(db::JetFailure::ValidationRule, "cykl");
    EXPECT_EQ(addWindow(cykl, 10, 20), "stored");
    EXPECT_EQ(addWindow(cykl, 30, 40), "stored");
    EXPECT_EQ(addWindow(cykl, 20, 25), refused) << "sharing a second is a collision";
    EXPECT_EQ(addWindow(cykl, 5, 50), refused) << "enclosing a window";
    EXPECT_EQ(addWindow(cykl, 12, 15), refused) << "inside a window";
    // Fits exactly between 10 to 20 and 30 to 40. Both ends of a window belong to it, so 21 and 29
    // are the outermost free seconds.
    EXPECT_EQ(addWindow(cykl, 21, 29), "stored");
    EXPECT_EQ(cykl.RecordCount(), 3);

    // Editing a window may keep its own seconds but not take another's.
    cykl.MoveFirst();
    // 10 to 19 overlaps the stored 10 to 20 of the same row, which must not count as a collision.
    // The later change to 35 runs into 30 to 40 and is refused.
    cykl.setField("Stop", "19");
    cykl.Update();
    cykl.setField("Stop", "35");
    EXPECT_THROW(cykl.Update(), rt::RuntimeError);
    // Reads the rows again, so the check sees the stored value and not the refused 35 still set in
    // the recordset.
    cykl.Requery();
    EXPECT_EQ(cykl.Fields("Stop").toInt(), 19);
}

} // namespace
