/*
 * Runs translated statements on the database file that a connection text names; Execute needs an
 * earlier Open and raises an error after Close.
 */
#include "platform/db/connection.h"

#include "platform/db/connection_text.h"
#include "platform/db/database_file.h"
#include "platform/db/jet_error.h"
#include "platform/db/jet_sql.h"

namespace db {

void Connection::Open(const QString& connectionText) {
    m_file = DatabaseFile::open(dataSourceOf(connectionText));
}

int Connection::Execute(const QString& sql) {
    if (!m_file)
        raiseAccess(kObjectClosed);
    Statement statement(*m_file, toSqlite(sql));
    // exec() notes a rewrite itself; stepping a Statement does not, so it is noted here.
    m_file->noteRewrite();
    while (statement.step()) {
    }
    return m_file->changes();
}

void Connection::Close() {
    m_file.reset();
}

} // namespace db
