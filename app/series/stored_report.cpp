/*
 * Reads or replaces the stored report through a recordset that each call opens for itself, so no
 * state is shared between calls.
 */
#include "app/series/stored_report.h"

#include "platform/db/recordset.h"

namespace StoredReport {

namespace {

const QString kTable = QStringLiteral("raport");
const QString kField = QStringLiteral("Raport");

void openTable(db::Recordset& table, const QString& connectionText) {
    table.Open(kTable, connectionText, db::adOpenKeyset, db::adLockOptimistic, db::adCmdTable);
}

} // namespace

std::optional<QString> read(const QString& connectionText) {
    db::Recordset table;
    openTable(table, connectionText);
    // A row with an empty field still counts as a report, unlike a table without rows.
    if (table.RecordCount() == 0)
        return std::nullopt;
    return table.Fields(kField).toString();
}

void store(const QString& connectionText, const QString& text) {
    db::Recordset table;
    openTable(table, connectionText);
    // An empty table has no row to set, so one is begun first.
    if (table.RecordCount() == 0)
        table.AddNew();
    table.setField(kField, text);
    table.Update();
}

} // namespace StoredReport
