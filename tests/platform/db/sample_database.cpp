/*
 * Makes an encrypted database file with one table through the DAO layer, and adds rows to it
 * through the recordset layer. Creation closes the file and hands back connection text, and the
 * insert takes that text to open the table again. So a test creates first and inserts afterwards,
 * with the text as the one link between the two.
 */
#include "tests/platform/db/sample_database.h"

#include "platform/db/dao.h"
#include "platform/db/recordset.h"

namespace test {

QString connectionTextFor(const QString& file) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file + ";Persist Security Info=False";
}

QString createSampleDatabase(const TempFolder& folder, const QString& name) {
    const QString path = folder.filePath(name);
    auto database = dao::CreateDatabase(path, dao::dbLangPolish, dao::dbEncrypt);
    dao::TableDef table = database->CreateTableDef("Pomiary");
    table.Fields.Append(table.CreateField("Lp", dao::dbLong));
    table.Fields.Append(table.CreateField("data", dao::dbDate));
    table.Fields.Append(table.CreateField("Godzina", dao::dbDate));
    table.Fields.Append(table.CreateField("Timer", dao::dbLong));
    table.Fields.Append(table.CreateField("Masa", dao::dbDouble));
    table.Fields.Append(table.CreateField("Jm", dao::dbText, 3));
    table.Fields.Append(table.CreateField("LpTekst", dao::dbText, 50));
    table.Fields.Append(table.CreateField("Nr_wagi", dao::dbText, 2));
    table.Fields.Append(table.CreateField("status", dao::dbText, 2));
    table.Fields.Append(table.CreateField("Opis", dao::dbText, 50));
    // The fields gathered so far belong to a definition in memory; appending it here is what adds
    // the table to the database, so it comes after the fields and before Close.
    database->TableDefs.Append(table);
    database->Close();
    return connectionTextFor(path);
}

void insertMeasurement(const QString& connectionText, int lp, double masa, const QString& jm) {
    db::Recordset recordset;
    // adCmdTable makes the first argument a table name instead of SQL, and the optimistic lock
    // makes the recordset writable, which AddNew needs.
    recordset.Open("pomiary", connectionText, db::adOpenKeyset, db::adLockOptimistic,
                   db::adCmdTable);
    recordset.AddNew();
    recordset.setField("Lp", lp);
    recordset.setField("Masa", masa);
    recordset.setField("Jm", jm);
    recordset.setField("LpTekst", QString::number(lp));
    recordset.Update();
}

} // namespace test
