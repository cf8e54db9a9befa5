/*
 * Finds a source row through the walk and feeds its stored values to one prepared insert, reused
 * for each row.
 */
#include "platform/db/row_copy.h"

#include "platform/db/table_walk.h"

namespace db {

RowCopy::RowCopy(TableWalk& source, std::shared_ptr<DatabaseFile> target, const QString& insert)
    : m_source(source), m_target(std::move(target)), m_insert(*m_target, insert) {}

bool RowCopy::copy(long long rowid) {
    if (!m_source.moveTo(rowid))
        return false;
    // Columns count from 0, parameters from 1: column 0 fills parameter 1.
    for (int column = 0; column < m_source.columnCount(); ++column)
        m_insert.bindStored(column + 1, m_source.value(column));
    m_insert.step();
    m_insert.reset();
    return true;
}

} // namespace db
