/*
 * Turns table definitions, statements, recordsets and transactions into work on one shared
 * database file. A table definition becomes a single CREATE TABLE statement, with its columns in
 * the order of the field list. Execute, OpenRecordset and the transaction calls raise an error
 * once Close has let the file go.
 */
#include "platform/db/dao.h"

#include "platform/db/database_file.h"
#include "platform/db/jet_error.h"
#include "platform/db/jet_sql.h"

#include <QStringList>

namespace dao {

void TableDefList::Append(const TableDef& table) {
    QStringList columns;
    for (const Field& field : table.Fields.items())
        columns.append(db::columnDefinition(field));
    m_database.file()->exec(QStringLiteral("CREATE TABLE %1 (%2)")
                                .arg(db::quotedName(table.Name()), columns.join(QLatin1Char(','))));
}

// TableDefs is built before m_file; this works because it only stores the reference and asks for
// the file when a table is appended.
Database::Database(std::shared_ptr<db::DatabaseFile> file)
    : TableDefs(*this), m_file(std::move(file)) {}

void Database::Execute(const QString& sql) {
    if (!m_file)
        db::raiseAccess(db::kObjectClosed);
    m_file->exec(db::toSqlite(sql));
}

std::unique_ptr<db::Recordset> Database::OpenRecordset(const QString& table, int) {
    if (!m_file)
        db::raiseAccess(db::kObjectClosed);
    auto recordset = std::make_unique<db::Recordset>();
    recordset->Open(table, m_file, db::adOpenKeyset, db::adLockOptimistic, db::adCmdTable);
    return recordset;
}

void Database::BeginTrans() {
    if (!m_file)
        db::raiseAccess(db::kObjectClosed);
    m_file->exec(QStringLiteral("BEGIN"));
}

void Database::CommitTrans() {
    if (!m_file)
        db::raiseAccess(db::kObjectClosed);
    m_file->exec(QStringLiteral("COMMIT"));
}

void Database::Close() {
    // Gives up this object's share only; the file closes with its last holder.
    m_file.reset();
}

std::unique_ptr<Database> CreateDatabase(const QString& name, const QString& locale, int) {
    // Checked before the file is created, so a refused locale leaves no file behind.
    if (!locale.contains(QLatin1String("LANGID="), Qt::CaseInsensitive))
        db::raiseJet(db::JetFailure::InvalidSql, locale);
    return std::make_unique<Database>(db::DatabaseFile::create(name));
}

} // namespace dao
