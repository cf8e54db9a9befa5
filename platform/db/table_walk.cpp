#include "platform/db/table_walk.h"

#include "platform/db/database_file.h"
#include "platform/db/field_type.h"
#include "platform/db/jet_error.h"

#include <sqlite3.h>

namespace db {

TableWalk::TableWalk(std::shared_ptr<DatabaseFile> file, const QString& table,
                     const QString& values)
    : m_file(std::move(file)) {
    // The rowid is read first, before the values.
    const QByteArray sql =
        QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? ORDER BY rowid")
            .arg(values, quotedName(table))
            .toUtf8();
    const int rc = sqlite3_prepare_v2(m_file->handle(), sql.constData(),
                                      static_cast<int>(sql.size()), &m_select, nullptr);
    if (rc != SQLITE_OK)
        m_file->raiseLast(rc);
    if (m_select == nullptr)
        raiseJet(JetFailure::InvalidSql, QString::fromUtf8(sql));
}

TableWalk::~TableWalk() {
    sqlite3_finalize(m_select);
}

bool TableWalk::moveTo(long long rowid) {
    if (m_walking && m_stepped == SQLITE_ROW && sqlite3_column_int64(m_select, 0) > rowid)
        pause();
    if (!m_walking) {
        sqlite3_bind_int64(m_select, 1, rowid);
        m_stepped = sqlite3_step(m_select);
        m_walking = true;
    }
    // Rows the caller does not ask for are passed over.
    while (m_stepped == SQLITE_ROW && sqlite3_column_int64(m_select, 0) < rowid)
        m_stepped = sqlite3_step(m_select);
    if (m_stepped != SQLITE_ROW && m_stepped != SQLITE_DONE) {
        const int failure = sqlite3_extended_errcode(m_file->handle());
        pause();
        m_file->raiseLast(failure);
    }
    return m_stepped == SQLITE_ROW && sqlite3_column_int64(m_select, 0) == rowid;
}

void TableWalk::pause() {
    sqlite3_reset(m_select);
    m_walking = false;
}

int TableWalk::columnCount() const {
    return sqlite3_column_count(m_select) - 1;
}

TableWalk::Stored TableWalk::stored(int column) const {
    return static_cast<Stored>(sqlite3_column_type(m_select, column + 1));
}

long long TableWalk::integer(int column) const {
    return sqlite3_column_int64(m_select, column + 1);
}

double TableWalk::real(int column) const {
    return sqlite3_column_double(m_select, column + 1);
}

QByteArrayView TableWalk::text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_select, column + 1));
    return QByteArrayView(bytes, sqlite3_column_bytes(m_select, column + 1));
}

sqlite3_value* TableWalk::value(int column) const {
    return sqlite3_column_value(m_select, column + 1);
}

} // namespace db
