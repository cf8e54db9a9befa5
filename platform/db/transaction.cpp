#include "platform/db/transaction.h"

#include "platform/db/database_file.h"

#include <sqlite3.h>

namespace db {

namespace {

// The commands go to SQLite directly: beginning and committing change no rows, so readers of
// the file need not read their copies again.
int run(const DatabaseFile& file, const char* sql) {
    return sqlite3_exec(file.handle(), sql, nullptr, nullptr, nullptr);
}

} // namespace

Transaction::Transaction(std::shared_ptr<DatabaseFile> file) : m_file(std::move(file)) {
    if (m_file != nullptr && sqlite3_get_autocommit(m_file->handle()) != 0)
        m_open = run(*m_file, "BEGIN") == SQLITE_OK;
}

Transaction::~Transaction() {
    if (m_open && run(*m_file, "COMMIT") != SQLITE_OK)
        run(*m_file, "ROLLBACK");
}

void Transaction::Commit() {
    if (!m_open)
        return;
    const int rc = run(*m_file, "COMMIT");
    if (rc != SQLITE_OK) {
        run(*m_file, "ROLLBACK");
        m_open = false;
        m_file->raiseLast(rc);
    }
    m_open = false;
}

bool WritableNow(const std::shared_ptr<DatabaseFile>& file) {
    if (sqlite3_get_autocommit(file->handle()) == 0)
        return true;
    bool began = false;
    file->withoutWaiting([&] { began = run(*file, "BEGIN IMMEDIATE") == SQLITE_OK; });
    if (began)
        run(*file, "ROLLBACK");
    return began;
}

} // namespace db
