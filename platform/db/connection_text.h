#pragma once
// Connection texts of the engine's provider: "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<file>"
// with optional further properties.
#include <QString>

namespace db {

// The database file a connection text names. Backslashes of the path read as folder
// separators. Fails as the provider does for another provider or a text without a file.
QString dataSourceOf(const QString& connectionText);

} // namespace db
