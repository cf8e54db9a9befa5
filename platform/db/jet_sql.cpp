/*
 * Rewrites Jet's SQL for SQLite with regular expressions, and tells bare table names and simple
 * one-table queries from other sources. Recordset::Open passes the result of toSqlite on to
 * updatableQuery, whose pattern allows no closing semicolon. A query that gained a LIMIT does not
 * match there, so it counts as not updatable.
 */
#include "platform/db/jet_sql.h"

#include <QRegularExpression>

namespace db {

namespace {
constexpr auto kCaseless = QRegularExpression::CaseInsensitiveOption;
constexpr auto kWhole = QRegularExpression::DotMatchesEverythingOption;
} // namespace

QString toSqlite(const QString& jetSql) {
    static const QRegularExpression trailing(QStringLiteral("[\\s;]+$"));
    static const QRegularExpression deleteAll(QStringLiteral("^\\s*DELETE\\s+\\*\\s+FROM\\b"),
                                              kCaseless);
    static const QRegularExpression selectTop(
        QStringLiteral("^\\s*SELECT\\s+TOP\\s+(\\d+)\\s+(.*)$"), kCaseless | kWhole);
    QString sql = jetSql;
    // Goes first: the semicolon of "SELECT TOP 5 * FROM t;" would otherwise stand before the added
    // LIMIT.
    sql.remove(trailing);
    sql.replace(deleteAll, QStringLiteral("DELETE FROM"));
    // TOP takes digits only, so nothing but a count can reach the LIMIT clause.
    const auto top = selectTop.match(sql);
    if (top.hasMatch())
        sql = QStringLiteral("SELECT ") + top.captured(2) + QStringLiteral(" LIMIT ") +
              top.captured(1);
    return sql;
}

bool isTableName(const QString& source) {
    static const QRegularExpression identifier(QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*\\s*$"));
    return identifier.match(source).hasMatch();
}

// "SELECT a, b FROM t" gives table t and fields "a, b"; a WHERE, a join, an alias or a computed
// column gives nothing.
std::optional<UpdatableQuery> updatableQuery(const QString& sqliteSql) {
    static const QRegularExpression simple(
        QStringLiteral(
            "^\\s*SELECT\\s+((?:[A-Za-z_]\\w*\\.)?\\*|[A-Za-z_]\\w*(?:\\s*,\\s*[A-Za-z_]\\w*)*)\\s+"
            "FROM\\s+"
            "([A-Za-z_]\\w*)\\s*$"),
        kCaseless);
    const auto match = simple.match(sqliteSql);
    if (!match.hasMatch())
        return std::nullopt;
    return UpdatableQuery{match.captured(2), match.captured(1)};
}

} // namespace db
