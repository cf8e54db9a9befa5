#pragma once
// Aggregate queries over one table ("SELECT Max(masa) AS maksimum, ..., count(*) AS ilosc FROM
// pomiary"), computed by folding the table's rows in the order the table keeps them. A file keeps
// each such query's running totals, so while the table only grows through this connection a
// fresh open of the query folds in just the rows added since, instead of reading the whole table.
#include <QString>
#include <QVariant>

#include <map>
#include <optional>
#include <vector>

namespace db {

class DatabaseFile;

enum class AggregateFunction { Count, Max, Min, Sum, Avg, StDev };

struct AggregateColumn {
    AggregateFunction function;
    QString field; // empty for count(*)
    QString name;
};

struct AggregateQuery {
    QString table;
    std::vector<AggregateColumn> columns;
};

// A query of named aggregates (Count, Max, Min, Sum, Avg or StDev of a plain field, count(*))
// from one table, with nothing else; anything else gives none.
std::optional<AggregateQuery> aggregateQuery(const QString& sqliteSql);

class AggregateCache {
public:
    AggregateCache();
    ~AggregateCache();

    // The query's one row of values, as the engine gives them. None when a value is not a real
    // number or NULL (the engine's own rules for other types are then left to the engine).
    std::optional<QVariantList> evaluate(const DatabaseFile& file, const QString& sql,
                                         const AggregateQuery& query);

private:
    struct Totals;
    struct Entry;
    std::map<QString, Entry> m_entries;
};

} // namespace db
