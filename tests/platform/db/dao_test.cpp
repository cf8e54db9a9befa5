/*
 * Creates database files through DAO-style objects, defines their tables and stores rows in them.
 * A table definition collects its fields first and is then appended to the database, after which a
 * recordset can be opened on it by name. The tests also cover an existing file, which must not be
 * overwritten, and a transaction, whose rows stay out of other readers' sight until the commit.
 */
#include "platform/db/dao.h"

#include "platform/core/runtime_error.h"
#include "platform/db/jet_error.h"
#include "tests/platform/db/sample_database.h"

#include <gtest/gtest.h>

namespace {

TEST(Dao, CreatesTablesWithTheirFieldsInTheOrderAppended) {
    // Declared before the database so that it is destroyed after it, when the file is no longer in
    // use.
    test::TempFolder folder;
    auto database =
        dao::CreateDatabase(folder.filePath("s.ser"), dao::dbLangPolish, dao::dbEncrypt);
    dao::TableDef raport = database->CreateTableDef("Raport");
    raport.Fields.Append(raport.CreateField("Raport", dao::dbMemo));
    dao::TableDef temp = database->CreateTableDef("Temp");
    // The first letter picks the type: L a long, M a double, anything else a text. The size of 3
    // is passed for each of them.
    for (const char* name : {"Lp1", "Masa1", "Jm1"})
        temp.Fields.Append(temp.CreateField(name,
                                            name[0] == 'L'   ? dao::dbLong
                                            : name[0] == 'M' ? dao::dbDouble
                                                             : dao::dbText,
                                            3));
    database->TableDefs.Append(temp);
    database->TableDefs.Append(raport);

    auto table = database->OpenRecordset("Temp", dao::dbOpenTable);
    EXPECT_EQ(table->fieldCount(), 3);
    EXPECT_EQ(table->fieldName(0), "Lp1");
    EXPECT_EQ(table->fieldName(2), "Jm1");
    // Opened in lower case although the table was appended as "Raport": names are found whatever
    // their case, and so are the fields below.
    auto report = database->OpenRecordset("raport");
    report->AddNew();
    // Longer than 65535 characters, so a length kept in 16 bits would cut the text.
    report->setField("raport", QString(70000, 'r'));
    report->Update();
    EXPECT_EQ(report->Fields("Raport").toString().size(), 70000);
    database->Close();
}

TEST(Dao, CreatingOverAnExistingFileFails) {
    test::TempFolder folder;
    folder.write("s.ser", "keep");
    try {
        dao::CreateDatabase(folder.filePath("s.ser"), dao::dbLangPolish);
        FAIL();
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.number(), db::kProviderError);
    }
    // The failed call must leave the old content untouched, not just report the error.
    EXPECT_EQ(folder.read("s.ser"), "keep");
}

TEST(Dao, RowsStoredInsideATransactionReachTheFileTogetherAtItsCommit) {
    test::TempFolder folder;
    const QString path = folder.filePath("s.ser");
    auto database = dao::CreateDatabase(path, dao::dbLangPolish, dao::dbEncrypt);
    dao::TableDef pomiary = database->CreateTableDef("Pomiary");
    pomiary.Fields.Append(pomiary.CreateField("Lp", dao::dbLong));
    database->TableDefs.Append(pomiary);
    // Counts the rows through a recordset opened by connection text, apart from the database
    // object that holds the transaction.
    const auto storedRows = [&] {
        db::Recordset rows;
        rows.Open("Pomiary", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path);
        return rows.RecordCount();
    };

    database->BeginTrans();
    auto table = database->OpenRecordset("Pomiary");
    for (int lp = 1; lp <= 3; ++lp) {
        table->AddNew();
        table->setField("Lp", lp);
        table->Update();
    }
    // The three updates have succeeded by now, yet a reader outside the transaction still finds an
    // empty table.
    EXPECT_EQ(storedRows(), 0);
    database->CommitTrans();
    EXPECT_EQ(storedRows(), 3);
    table->Close();
    database->Close();
}

} // namespace
