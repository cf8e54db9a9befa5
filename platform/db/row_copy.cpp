#include "platform/db/row_copy.h"

#include "platform/db/database_file.h"
#include "platform/db/field_type.h"
#include "platform/db/jet_error.h"

#include <sqlite3.h>

namespace db {

namespace {

sqlite3_stmt* prepare(const DatabaseFile& file, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(file.handle(), text.constData(),
                                      static_cast<int>(text.size()), &statement, nullptr);
    if (rc != SQLITE_OK)
        file.raiseLast(rc);
    if (statement == nullptr)
        raiseJet(JetFailure::InvalidSql, sql);
    return statement;
}

} // namespace

RowCopy::RowCopy(std::shared_ptr<DatabaseFile> source, const QString& table, const QString& values,
                 std::shared_ptr<DatabaseFile> target, const QString& insert)
    : m_source(std::move(source)), m_target(std::move(target)) {
    m_select = prepare(*m_source, QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? "
                                                 "ORDER BY rowid")
                                      .arg(values, quotedName(table)));
    try {
        m_insert = prepare(*m_target, insert);
    } catch (...) {
        sqlite3_finalize(m_select);
        throw;
    }
}

RowCopy::~RowCopy() {
    sqlite3_finalize(m_insert);
    sqlite3_finalize(m_select);
}

bool RowCopy::copy(long long rowid) {
    if (!m_walking) {
        sqlite3_bind_int64(m_select, 1, rowid);
        m_stepped = sqlite3_step(m_select);
        m_walking = true;
    }
    // Rows the caller does not know are passed over.
    while (m_stepped == SQLITE_ROW && sqlite3_column_int64(m_select, 0) < rowid)
        m_stepped = sqlite3_step(m_select);
    if (m_stepped != SQLITE_ROW && m_stepped != SQLITE_DONE) {
        pause();
        m_source->raiseLast(sqlite3_extended_errcode(m_source->handle()));
    }
    if (m_stepped != SQLITE_ROW || sqlite3_column_int64(m_select, 0) != rowid)
        return false;
    const int count = sqlite3_column_count(m_select);
    for (int column = 1; column < count; ++column)
        sqlite3_bind_value(m_insert, column, sqlite3_column_value(m_select, column));
    const int stored = sqlite3_step(m_insert);
    sqlite3_reset(m_insert);
    if (stored != SQLITE_DONE)
        m_target->raiseLast(sqlite3_extended_errcode(m_target->handle()));
    m_stepped = sqlite3_step(m_select);
    return true;
}

void RowCopy::pause() {
    sqlite3_reset(m_select);
    m_walking = false;
}

} // namespace db
