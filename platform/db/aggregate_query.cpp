#include "platform/db/aggregate_query.h"

#include "platform/db/database_file.h"
#include "platform/db/field_type.h"
#include "platform/db/stdev_accumulator.h"

#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

namespace db {

namespace {

constexpr auto kCaseless = QRegularExpression::CaseInsensitiveOption;

std::optional<AggregateFunction> functionNamed(const QString& name) {
    static const std::map<QString, AggregateFunction> functions = {
        {QStringLiteral("count"), AggregateFunction::Count},
        {QStringLiteral("max"), AggregateFunction::Max},
        {QStringLiteral("min"), AggregateFunction::Min},
        {QStringLiteral("sum"), AggregateFunction::Sum},
        {QStringLiteral("avg"), AggregateFunction::Avg},
        {QStringLiteral("stdev"), AggregateFunction::StDev}};
    const auto found = functions.find(name.toLower());
    if (found == functions.end())
        return std::nullopt;
    return found->second;
}

} // namespace

std::optional<AggregateQuery> aggregateQuery(const QString& sqliteSql) {
    static const QString item =
        QStringLiteral("([A-Za-z]+)\\s*\\(\\s*(\\*|[A-Za-z_]\\w*)\\s*\\)\\s+AS\\s+([A-Za-z_]\\w*)");
    static const QRegularExpression whole(
        QStringLiteral("^\\s*SELECT\\s+(%1(?:\\s*,\\s*%1)*)\\s+FROM\\s+([A-Za-z_]\\w*)\\s*$")
            .arg(item),
        kCaseless);
    static const QRegularExpression one(item, kCaseless);
    const auto match = whole.match(sqliteSql);
    if (!match.hasMatch())
        return std::nullopt;
    AggregateQuery query{match.captured(match.lastCapturedIndex()), {}};
    auto items = one.globalMatch(match.captured(1));
    while (items.hasNext()) {
        const auto column = items.next();
        const auto function = functionNamed(column.captured(1));
        const QString field = column.captured(2);
        if (!function || (field == QLatin1String("*") && *function != AggregateFunction::Count))
            return std::nullopt;
        query.columns.push_back(
            {*function, field == QLatin1String("*") ? QString() : field, column.captured(3)});
    }
    return query;
}

// The running state of one column, kept as the engine keeps it for its aggregates of real
// numbers: the first of equal extremes, a plain running sum, the average as sum / count.
struct AggregateCache::Totals {
    long long count = 0;
    double sum = 0;
    std::optional<double> extreme;
    StDevAccumulator deviation;

    // Folds one value of a storage class in; false for a class these totals do not cover.
    bool add(AggregateFunction function, int storageClass, double x) {
        if (storageClass == SQLITE_NULL)
            return true;
        if (function == AggregateFunction::Count) {
            ++count;
            return true;
        }
        if (storageClass != SQLITE_FLOAT)
            return false;
        ++count;
        switch (function) {
        case AggregateFunction::Max:
            if (!extreme || x > *extreme)
                extreme = x;
            break;
        case AggregateFunction::Min:
            if (!extreme || x < *extreme)
                extreme = x;
            break;
        case AggregateFunction::Sum:
        case AggregateFunction::Avg:
            sum += x;
            break;
        case AggregateFunction::StDev:
            deviation.add(x);
            break;
        case AggregateFunction::Count:
            break;
        }
        return true;
    }

    QVariant value(AggregateFunction function) const {
        const auto real = [](std::optional<double> x) { return x ? QVariant(*x) : QVariant(); };
        switch (function) {
        case AggregateFunction::Count:
            return QVariant(static_cast<qlonglong>(count));
        case AggregateFunction::Max:
        case AggregateFunction::Min:
            return real(extreme);
        case AggregateFunction::Sum:
            return count > 0 ? QVariant(sum) : QVariant();
        case AggregateFunction::Avg:
            return count > 0 ? QVariant(sum / static_cast<double>(count)) : QVariant();
        case AggregateFunction::StDev:
            return real(deviation.result());
        }
        return {};
    }
};

// A query's totals and how far into the table they reach: up to a row, while the file stands
// as it stood then but for rows this connection added.
struct AggregateCache::Entry {
    long long dataVersion = 0;
    long long rewrites = 0;
    std::optional<qlonglong> lastRowid;
    std::vector<Totals> totals;
};

AggregateCache::AggregateCache() = default;
AggregateCache::~AggregateCache() = default;

std::optional<QVariantList> AggregateCache::evaluate(const DatabaseFile& file, const QString& sql,
                                                     const AggregateQuery& query) {
    const DatabaseFile::ChangeStamp now = file.changeStamp();
    Entry entry{now.dataVersion, now.rewrites, std::nullopt,
                std::vector<Totals>(query.columns.size())};
    const auto kept = m_entries.find(sql);
    // Rows added through this connection get rowids after the last one folded in; anything
    // else (another connection's commit, a change or removal of rows) means starting over.
    if (kept != m_entries.end() && kept->second.dataVersion == now.dataVersion &&
        kept->second.rewrites == now.rewrites)
        entry = kept->second;
    m_entries.erase(sql);

    QStringList fields;
    std::vector<int> columnOf; // the select's column of each aggregate's field; the rowid for *
    for (const AggregateColumn& column : query.columns) {
        if (column.field.isEmpty()) {
            columnOf.push_back(0);
            continue;
        }
        const QString quoted = quotedName(column.field);
        if (!fields.contains(quoted))
            fields.append(quoted);
        columnOf.push_back(static_cast<int>(fields.indexOf(quoted)) + 1);
    }
    QString select = QStringLiteral("SELECT rowid");
    for (const QString& field : fields)
        select += QStringLiteral(", ") + field;
    select += QStringLiteral(" FROM ") + quotedName(query.table);
    if (entry.lastRowid)
        select += QStringLiteral(" WHERE rowid > ?");
    Statement rows(file, select + QStringLiteral(" ORDER BY rowid"));
    if (entry.lastRowid)
        rows.bind(1, *entry.lastRowid);
    // Each field of a row is read once, whatever number of aggregates take it.
    std::vector<int> classes(static_cast<std::size_t>(fields.size()) + 1);
    std::vector<double> reals(classes.size());
    while (rows.step()) {
        for (std::size_t column = 0; column < classes.size(); ++column) {
            classes[column] = rows.storageClass(static_cast<int>(column));
            reals[column] =
                classes[column] == SQLITE_FLOAT ? rows.real(static_cast<int>(column)) : 0;
        }
        for (std::size_t c = 0; c < query.columns.size(); ++c) {
            // count(*) takes the rowid, which is never NULL.
            const int column = columnOf[c];
            if (!entry.totals[c].add(query.columns[c].function, classes[column], reals[column]))
                return std::nullopt;
        }
        entry.lastRowid = rows.value(0).toLongLong();
    }
    QVariantList values;
    for (std::size_t c = 0; c < query.columns.size(); ++c)
        values.append(entry.totals[c].value(query.columns[c].function));
    m_entries.emplace(sql, std::move(entry));
    return values;
}

} // namespace db
