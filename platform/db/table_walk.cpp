/*
 * Steps one prepared select forward through a table, so moves to rising rowids continue the same
 * query. The bound rowid sets only where a walk starts; the value readers skip the leading rowid
 * column.
 */
#include "platform/db/table_walk.h"

#include "platform/db/field_type.h"

namespace db {

TableWalk::TableWalk(std::shared_ptr<DatabaseFile> file, const QString& table,
                     const QString& values)
    : m_file(std::move(file)),
      m_select(*m_file, QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? ORDER BY rowid")
                            .arg(values, quotedName(table))) {}

// With rows 1, 3 and 7, moveTo(3) then moveTo(5) stops on 7 and returns false; moveTo(7) then
// needs no step, while moveTo(2) would pause and bind 2.
bool TableWalk::moveTo(long long rowid) {
    if (m_walking && m_onRow && m_select.integer(0) > rowid)
        pause();
    if (!m_walking) {
        m_select.bind(1, rowid);
        m_walking = true;
        m_onRow = step();
    }
    // Rows the caller does not ask for are passed over.
    while (m_onRow && m_select.integer(0) < rowid)
        m_onRow = step();
    return m_onRow && m_select.integer(0) == rowid;
}

bool TableWalk::step() {
    try {
        return m_select.step();
    } catch (...) {
        m_walking = false;
        throw;
    }
}

// SQLite refuses to bind a statement in mid-run, so this reset must precede a new start.
void TableWalk::pause() {
    m_select.reset();
    m_walking = false;
}

int TableWalk::columnCount() const {
    return m_select.columnCount() - 1;
}

TableWalk::Stored TableWalk::stored(int column) const {
    // The Stored values equal SQLite's storage class codes, 1 to 5.
    return static_cast<Stored>(m_select.storageClass(column + 1));
}

long long TableWalk::integer(int column) const {
    return m_select.integer(column + 1);
}

double TableWalk::real(int column) const {
    return m_select.real(column + 1);
}

QByteArrayView TableWalk::text(int column) const {
    return m_select.utf8(column + 1);
}

sqlite3_value* TableWalk::value(int column) const {
    return m_select.storedValue(column + 1);
}

} // namespace db
