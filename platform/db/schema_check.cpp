#include "platform/db/schema_check.h"

#include "platform/core/ignoring_errors.h"
#include "platform/db/database_file.h"
#include "platform/db/field_type.h"
#include "platform/db/jet_error.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

namespace db {

namespace {

// An object of a file's schema: type, name, table and the statement that made it.
using SchemaObject = QStringList;

QList<SchemaObject> objectsOf(const DatabaseFile& file) {
    Statement objects(file, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"));
    QList<SchemaObject> found;
    while (objects.step())
        found.append({objects.value(0).toString(), objects.value(1).toString(),
                      objects.value(2).toString(), objects.value(3).toString()});
    return found;
}

bool isPlainName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// A name as a statement may write it: bare when it is a plain identifier, or double-quoted.
QString namePattern(QString name) {
    const QString bare = QRegularExpression::escape(name);
    const QString quoted = QRegularExpression::escape(
        QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
        QLatin1Char('"'));
    return isPlainName(name) ? QStringLiteral("(?:%1|%2)").arg(bare, quoted) : quoted;
}

bool matchesWhole(const QString& sql, const QString& pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(sql).hasMatch();
}

// A field is its name and declared type and nothing more, or exactly as the engine defines it
// with its own field rules.
QString fieldPattern(const QString& name, const QString& declared) {
    QString pattern = namePattern(name);
    if (!declared.isEmpty())
        pattern += QStringLiteral("\\s+") + QRegularExpression::escape(declared);
    const QByteArray type = declared.toLatin1();
    if (const auto engineType = typeOfDeclared(type.constData()); engineType && isPlainName(name))
        pattern += QLatin1Char('|') + QRegularExpression::escape(columnDefinition(
                                          {name, *engineType, sizeOfDeclared(type.constData())}));
    return QStringLiteral("(?:%1)").arg(pattern);
}

const QString kListSeparator = QStringLiteral("\\s*,\\s*");

bool isPlainTable(const DatabaseFile& file, const QString& table, const QString& sql) {
    Statement columns(file, QStringLiteral("SELECT name, type, hidden FROM pragma_table_xinfo(?)"));
    columns.bind(1, table);
    QStringList fields;
    while (columns.step()) {
        // A hidden column is computed by the table or belongs to a module.
        if (columns.integer(2) != 0)
            return false;
        fields.append(fieldPattern(columns.value(0).toString(), columns.value(1).toString()));
    }
    return !fields.isEmpty() &&
           matchesWhole(sql, QStringLiteral("(?i:CREATE\\s+TABLE)\\s+%1\\s*\\(\\s*%2\\s*\\)")
                                 .arg(namePattern(table), fields.join(kListSeparator)));
}

// Neither unique, partial nor of expressions: it refuses no row and computes nothing.
bool isPlainIndex(const DatabaseFile& file, const QString& index, const QString& table,
                  const QString& sql) {
    Statement columns(file, QStringLiteral("SELECT name FROM pragma_index_info(?)"));
    columns.bind(1, index);
    QStringList fields;
    while (columns.step()) {
        // An expression has no name.
        if (columns.storageClass(0) == SQLITE_NULL)
            return false;
        fields.append(namePattern(columns.value(0).toString()));
    }
    return !fields.isEmpty() &&
           matchesWhole(
               sql,
               QStringLiteral("(?i:CREATE\\s+INDEX)\\s+%1\\s+(?i:ON)\\s+%2\\s*\\(\\s*%3\\s*\\)")
                   .arg(namePattern(index), namePattern(table), fields.join(kListSeparator)));
}

bool isDataOnly(const DatabaseFile& file, const SchemaObject& object) {
    const QString& type = object[0];
    const QString& sql = object[3];
    if (type == QLatin1String("table"))
        return isPlainTable(file, object[1], sql);
    if (type == QLatin1String("index"))
        return isPlainIndex(file, object[1], object[2], sql);
    return false;
}

} // namespace

void requireDataOnly(const QString& path, const QString& reference) {
    QList<SchemaObject> own;
    rt::ignoringErrors(
        [&] { own = objectsOf(*DatabaseFile::open(reference, DatabaseFile::Use::ReadOnly)); });
    const auto file = DatabaseFile::open(path, DatabaseFile::Use::ReadOnly);
    for (const SchemaObject& object : objectsOf(*file)) {
        // An object the engine here cannot even describe is not plain data.
        bool data = own.contains(object);
        rt::ignoringErrors([&] { data = data || isDataOnly(*file, object); });
        if (!data)
            raiseJet(JetFailure::UnrecognizedFormat, path);
    }
}

} // namespace db
