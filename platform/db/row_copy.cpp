#include "platform/db/row_copy.h"

#include "platform/db/database_file.h"
#include "platform/db/jet_error.h"
#include "platform/db/table_walk.h"

#include <sqlite3.h>

namespace db {

RowCopy::RowCopy(TableWalk& source, std::shared_ptr<DatabaseFile> target, const QString& insert)
    : m_source(source), m_target(std::move(target)) {
    const QByteArray sql = insert.toUtf8();
    const int rc = sqlite3_prepare_v2(m_target->handle(), sql.constData(),
                                      static_cast<int>(sql.size()), &m_insert, nullptr);
    if (rc != SQLITE_OK)
        m_target->raiseLast(rc);
    if (m_insert == nullptr)
        raiseJet(JetFailure::InvalidSql, insert);
}

RowCopy::~RowCopy() {
    sqlite3_finalize(m_insert);
}

bool RowCopy::copy(long long rowid) {
    if (!m_source.moveTo(rowid))
        return false;
    for (int column = 0; column < m_source.columnCount(); ++column)
        sqlite3_bind_value(m_insert, column + 1, m_source.value(column));
    const int stored = sqlite3_step(m_insert);
    sqlite3_reset(m_insert);
    if (stored != SQLITE_DONE)
        m_target->raiseLast(sqlite3_extended_errcode(m_target->handle()));
    return true;
}

} // namespace db
