#include "platform/db/database_file.h"

#include "platform/db/aggregate_query.h"
#include "platform/db/jet_error.h"
#include "platform/db/stdev_accumulator.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

// 8 MB of pages per file: the statistics fold in new rows and the grid reads only the rows it
// shows, so a large series needs no more, and the system's file cache keeps the rest at hand.
constexpr int kCachePages = 2048;

void stDevStep(sqlite3_context* context, int, sqlite3_value** values) {
    if (sqlite3_value_type(values[0]) == SQLITE_NULL)
        return;
    // The aggregate context starts zeroed, which is an empty accumulator.
    auto* state = static_cast<StDevAccumulator*>(
        sqlite3_aggregate_context(context, sizeof(StDevAccumulator)));
    if (!state)
        return;
    state->add(sqlite3_value_double(values[0]));
}

void stDevFinal(sqlite3_context* context) {
    const auto* state = static_cast<StDevAccumulator*>(sqlite3_aggregate_context(context, 0));
    const std::optional<double> deviation = state ? state->result() : std::nullopt;
    if (deviation)
        sqlite3_result_double(context, *deviation);
    else
        sqlite3_result_null(context);
}

using FileIdentity = std::pair<dev_t, ino_t>;

struct FileStatus {
    FileIdentity identity;
    // By the bits of the file itself: what the current user may do says nothing for root. A
    // file without them is the user's to keep as it is, never to write, replace or compact.
    bool writable;
};

FileStatus statusOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        raiseJet(JetFailure::FileNotFound, path);
    return {{status.st_dev, status.st_ino}, (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0};
}

// The files open in this process, by device and inode, so a file replaced under the same name
// never reaches the connection of its predecessor.
std::map<FileIdentity, std::weak_ptr<DatabaseFile>>& openFiles() {
    static std::map<FileIdentity, std::weak_ptr<DatabaseFile>> files;
    return files;
}

// A descriptor of the file at `path` when it is still the file of that identity; -1 otherwise.
int openSameFile(const QString& path, const FileIdentity& identity) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat opened {};
    if (fd >= 0 &&
        (::fstat(fd, &opened) != 0 || FileIdentity{opened.st_dev, opened.st_ino} != identity)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The program's mark on a file its shared connection works on: a descriptor holding a shared
// flock, which another copy of the program tests before it rewrites the file. An flock never
// touches the engine's POSIX locks; the descriptor is opened before the connection and closed
// after it, because closing any descriptor of a file drops those. No mark when the file cannot
// be read so.
int takeMark(const QString& path, const FileIdentity& identity) {
    const int fd = openSameFile(path, identity);
    if (fd >= 0 && ::flock(fd, LOCK_SH) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether another process holds the program's mark on the file. Only called while no connection
// of this process has the file open, so the descriptor opened here may be closed again.
bool markedElsewhere(const QString& path, const FileIdentity& identity) {
    const int fd = openSameFile(path, identity);
    if (fd < 0)
        return false;
    const bool marked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return marked;
}

} // namespace

DatabaseFile::DatabaseFile(QString path, sqlite3* db)
    : m_path(std::move(path)), m_db(db), m_aggregates(std::make_unique<AggregateCache>()) {}

DatabaseFile::~DatabaseFile() {
    m_dataVersion.reset();
    // At rest the file is one file again, with the rollback journal: the log is folded in. While
    // another program has the file open the log stays, and the last one to close folds it in.
    if (m_logWhileOpen)
        switchJournal("DELETE");
    sqlite3_close_v2(m_db);
    if (m_mark >= 0)
        ::close(m_mark);
}

bool DatabaseFile::switchJournal(const char* mode) {
    // A switch that would wait for another program is left undone rather than keep the user
    // waiting: the file then keeps the journal it has.
    bool switched = false;
    withoutWaiting([&] {
        const QByteArray sql = QByteArrayLiteral("PRAGMA journal_mode = ") + mode;
        sqlite3_stmt* pragma = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &pragma, nullptr) == SQLITE_OK &&
            sqlite3_step(pragma) == SQLITE_ROW) {
            const auto* result = reinterpret_cast<const char*>(sqlite3_column_text(pragma, 0));
            switched = result && qstricmp(result, mode) == 0;
        }
        sqlite3_finalize(pragma);
    });
    return switched;
}

void DatabaseFile::withoutWaiting(const std::function<void()>& write) {
    sqlite3_busy_timeout(m_db, 0);
    const auto restore = qScopeGuard([this] { sqlite3_busy_timeout(m_db, kBusyTimeoutMs); });
    write();
}

std::shared_ptr<DatabaseFile> DatabaseFile::connect(const QString& path, int flags,
                                                    int busyTimeoutMs) {
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                                   flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    std::shared_ptr<DatabaseFile> file(new DatabaseFile(path, handle));
    if (rc != SQLITE_OK)
        file->raiseLast(rc);
    // A file may come from anyone: its schema cannot be written to directly, and what it defines
    // (checks, triggers, views) may call only the functions that are harmless anywhere.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(handle, busyTimeoutMs);
    file->exec(QStringLiteral("PRAGMA cache_size = %1").arg(kCachePages));
    // A commit is on disk when it returns, whichever journal the file keeps.
    file->exec(QStringLiteral("PRAGMA synchronous = FULL"));
    sqlite3_create_function_v2(handle, "StDev", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               nullptr, stDevStep, stDevFinal, nullptr);
    return file;
}

std::shared_ptr<DatabaseFile> DatabaseFile::open(const QString& path, Use use) {
    const auto [identity, writable] = statusOf(path);
    if (use == Use::ReadOnly) {
        auto file = connect(path, SQLITE_OPEN_READONLY);
        file->requireMark();
        return file;
    }
    if (!writable)
        raiseJet(JetFailure::ReadOnly, path);
    if (use == Use::Shared) {
        // Users of one file in this process share one connection, as the provider pools them:
        // its page cache then serves every reader, and every write is seen at once by the others.
        if (auto shared = openFiles()[identity].lock())
            return shared;
    }
    const int mark = use == Use::Shared ? takeMark(path, identity) : -1;
    std::shared_ptr<DatabaseFile> file;
    try {
        file = connect(path, SQLITE_OPEN_READWRITE);
    } catch (...) {
        if (mark >= 0)
            ::close(mark);
        throw;
    }
    file->m_mark = mark;
    file->requireMark();
    if (use == Use::Shared) {
        // While this process works on a file it commits to a write-ahead log: a commit then
        // syncs one file, and other programs read beside the writer without blocking it.
        file->m_logWhileOpen = file->switchJournal("WAL");
        openFiles()[identity] = file;
    }
    return file;
}

bool DatabaseFile::workedOnByTheProgram(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const FileIdentity identity{status.st_dev, status.st_ino};
    const auto shared = openFiles().find(identity);
    if (shared != openFiles().end() && !shared->second.expired())
        return true;
    return markedElsewhere(path, identity);
}

std::shared_ptr<DatabaseFile> DatabaseFile::openWithoutWaiting(const QString& path) {
    if (!statusOf(path).writable)
        raiseJet(JetFailure::ReadOnly, path);
    // Another program inside a transaction has the file in use: the rewrite fails at once.
    return connect(path, SQLITE_OPEN_READWRITE, 0);
}

void DatabaseFile::requireMark() const {
    Statement mark(*this, QStringLiteral("PRAGMA application_id"));
    if (!mark.step() || mark.value(0).toInt() != kFormatMark)
        raiseJet(JetFailure::UnrecognizedFormat, m_path);
}

std::shared_ptr<DatabaseFile> DatabaseFile::create(const QString& path) {
    if (QFileInfo::exists(path))
        raiseJet(JetFailure::DatabaseExists, path);
    auto file = connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    file->exec(QStringLiteral("PRAGMA application_id = %1").arg(kFormatMark));
    return file;
}

int DatabaseFile::exec(const QString& sql) {
    noteRewrite();
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        raiseLast(rc);
    return sqlite3_changes(m_db);
}

DatabaseFile::ChangeStamp DatabaseFile::changeStamp() const {
    if (!m_dataVersion)
        m_dataVersion = std::make_unique<Statement>(*this, QStringLiteral("PRAGMA data_version"));
    m_dataVersion->step();
    const long long dataVersion = m_dataVersion->integer(0);
    m_dataVersion->reset();
    return {dataVersion, sqlite3_total_changes64(m_db), m_rewrites};
}

long long DatabaseFile::lastInsertRowid() const {
    return sqlite3_last_insert_rowid(m_db);
}

int DatabaseFile::changes() const {
    return sqlite3_changes(m_db);
}

void DatabaseFile::raiseLast(int resultCode) const {
    const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
    switch (resultCode & 0xff) {
    case SQLITE_CONSTRAINT: {
        if ((resultCode & 0xffff) == SQLITE_CONSTRAINT_TRIGGER) {
            // A table's rule raises "rule:<table>".
            raiseJet(JetFailure::ValidationRule, message.section(QLatin1Char(':'), 1, 1));
        }
        const QString name = message.section(QStringLiteral(": "), 1);
        const QString kind = name.section(QLatin1Char(':'), 0, 0);
        const QString field = name.section(QLatin1Char(':'), 1);
        if (kind == QLatin1String("size"))
            raiseJet(JetFailure::FieldTooSmall);
        if (kind == QLatin1String("empty"))
            raiseJet(JetFailure::ZeroLengthString, field);
        if (kind == QLatin1String("range"))
            raiseJet(JetFailure::NumericOverflow);
        if (kind == QLatin1String("type"))
            raiseJet(JetFailure::TypeMismatch);
        raiseJet(JetFailure::InvalidSql, message);
    }
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        raiseJet(JetFailure::UnrecognizedFormat, m_path);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        raiseJet(JetFailure::Locked);
    case SQLITE_MISMATCH:
        raiseJet(JetFailure::TypeMismatch);
    case SQLITE_FULL:
        raiseJet(JetFailure::DiskFull, m_path);
    case SQLITE_READONLY:
        raiseJet(JetFailure::ReadOnly, m_path);
    case SQLITE_CANTOPEN:
        raiseJet(JetFailure::CannotOpen, m_path);
    case SQLITE_ERROR:
        if (message.startsWith(QLatin1String("no such table: ")))
            raiseJet(JetFailure::TableNotFound, message.mid(15));
        raiseJet(JetFailure::InvalidSql, message);
    default:
        raiseJet(JetFailure::DiskError, m_path);
    }
}

Statement::Statement(const DatabaseFile& file, const QString& sql) : m_file(file) {
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(file.handle(), text.constData(),
                                      static_cast<int>(text.size()), &m_statement, &tail);
    if (rc != SQLITE_OK)
        file.raiseLast(rc);
    if (!m_statement)
        raiseJet(JetFailure::InvalidSql, sql);
    // One statement per call: anything after it but blanks and semicolons is refused.
    for (; tail && *tail; ++tail) {
        if (*tail != ';' && !QChar::isSpace(static_cast<unsigned char>(*tail))) {
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
            raiseJet(JetFailure::ExtraCharacters);
        }
    }
}

Statement::~Statement() {
    sqlite3_finalize(m_statement);
}

void Statement::bind(int position, const QVariant& value) {
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_statement, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_statement, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_statement, position, value.toDouble());
            break;
        default: {
            const QByteArray text = value.toString().toUtf8();
            // A text bound with its terminating zero is kept with it; without, the engine copies
            // the text again to end it whenever it reads the text as a string.
            const int length = text.contains('\0') ? static_cast<int>(text.size()) : -1;
            rc = sqlite3_bind_text(m_statement, position, text.constData(), length,
                                   SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        m_file.raiseLast(rc);
}

bool Statement::step() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(m_statement);
    m_file.raiseLast(sqlite3_extended_errcode(m_file.handle()));
}

void Statement::reset() {
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_statement);
}

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

const char* Statement::declaredType(int column) const {
    return sqlite3_column_decltype(m_statement, column);
}

int Statement::storageClass(int column) const {
    return sqlite3_column_type(m_statement, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

qlonglong Statement::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

QByteArrayView Statement::utf8(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column));
}

sqlite3_value* Statement::storedValue(int column) const {
    return sqlite3_column_value(m_statement, column);
}

void Statement::bindStored(int position, const sqlite3_value* value) {
    const int rc = sqlite3_bind_value(m_statement, position, value);
    if (rc != SQLITE_OK)
        m_file.raiseLast(rc);
}

QVariant Statement::value(int column) const {
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column)),
            sqlite3_column_bytes(m_statement, column)));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, column)),
                       sqlite3_column_bytes(m_statement, column)));
    }
}

} // namespace db
