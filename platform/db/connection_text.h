#pragma once
// Connection texts of the engine's provider: "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<file>"
// with optional further properties.
#include <QString>

namespace db {

// A value as a connection text holds it: one that holds a semicolon or a quote, or starts or ends
// with a blank, goes in double quotes with each double quote inside doubled, so a file name
// reaches the engine whole whatever it holds.
QString connectionValue(const QString& value);

// The database file a connection text names, a quoted value read as connectionValue writes it.
// Backslashes of the path read as folder separators. Fails as the provider does for another
// provider or a text without a file.
QString dataSourceOf(const QString& connectionText);

} // namespace db
