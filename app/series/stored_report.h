#pragma once
// The calibration report stored with a series: field "Raport" of the first row of table
// "raport" of the current database, which holds at most one report.
#include <QString>

#include <optional>

namespace StoredReport {

// The stored report of the database behind the connection text; nothing when none is stored.
std::optional<QString> read(const QString& connectionText);

// Stores the text as the report: in the first row, which gets it in place of its report, or in
// a new row when the table has none.
void store(const QString& connectionText, const QString& text);

} // namespace StoredReport
