#pragma once
// The engine's SQL dialect as the program writes it, translated in this one place into SQLite's:
// "DELETE * FROM t", "SELECT TOP n ...", StDev (registered on every connection). Names match
// without regard to case in both dialects.
#include <QString>

#include <optional>

namespace db {

QString toSqlite(const QString& jetSql);

// A record source that is a bare table name rather than a query.
bool isTableName(const QString& source);

// A query on one table that a recordset can write back to: "SELECT *", "SELECT t.*" or a list of
// plain fields, from one table, with nothing after it. Gives the table and the field list.
struct UpdatableQuery {
    QString table;
    QString fields;
};
std::optional<UpdatableQuery> updatableQuery(const QString& sqliteSql);

} // namespace db
