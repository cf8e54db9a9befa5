#include "platform/db/database_file.h"

#include "platform/db/aggregate_query.h"
#include "platform/db/jet_error.h"
#include "platform/db/stdev_accumulator.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

constexpr int kBusyTimeoutMs = 2000;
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

// The files open in this process, by device and inode, so a file replaced under the same name
// never reaches the connection of its predecessor.
std::map<FileIdentity, std::weak_ptr<DatabaseFile>>& openFiles() {
    static std::map<FileIdentity, std::weak_ptr<DatabaseFile>> files;
    return files;
}

int lockFile(const QString& path, int operation) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        raiseJet(JetFailure::FileNotFound, path);
    if (::flock(fd, operation | LOCK_NB) != 0) {
        ::close(fd);
        raiseJet(JetFailure::FileInUse, path);
    }
    return fd;
}

} // namespace

DatabaseFile::DatabaseFile(QString path, sqlite3* db, int lockFd)
    : m_path(std::move(path)), m_db(db), m_lockFd(lockFd),
      m_aggregates(std::make_unique<AggregateCache>()) {}

DatabaseFile::~DatabaseFile() {
    sqlite3_close_v2(m_db);
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

std::shared_ptr<DatabaseFile> DatabaseFile::connect(const QString& path, int flags, int lockFd) {
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                                   flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    std::shared_ptr<DatabaseFile> file(new DatabaseFile(path, handle, lockFd));
    if (rc != SQLITE_OK)
        file->raiseLast(rc);
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    file->exec(QStringLiteral("PRAGMA cache_size = %1").arg(kCachePages));
    // A commit is on disk when it returns, whichever journal the file keeps.
    file->exec(QStringLiteral("PRAGMA synchronous = FULL"));
    sqlite3_create_function_v2(handle, "StDev", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               nullptr, stDevStep, stDevFinal, nullptr);
    return file;
}

std::shared_ptr<DatabaseFile> DatabaseFile::open(const QString& path, Use use) {
    if (!QFileInfo(path).isFile())
        raiseJet(JetFailure::FileNotFound, path);
    const int lockFd = use == Use::Shared ? lockFile(path, LOCK_SH) : -1;
    // Users of one file in this process share one connection, as the provider pools them: its
    // page cache then serves every reader, and every write is seen at once by the others.
    struct stat identity {};
    const bool identified = lockFd >= 0 && ::fstat(lockFd, &identity) == 0;
    const FileIdentity key{identity.st_dev, identity.st_ino};
    if (identified) {
        if (auto shared = openFiles()[key].lock()) {
            ::close(lockFd);
            return shared;
        }
    }
    auto file = connect(path, SQLITE_OPEN_READWRITE, lockFd);
    Statement mark(*file, QStringLiteral("PRAGMA application_id"));
    if (!mark.step() || mark.value(0).toInt() != kFormatMark)
        raiseJet(JetFailure::UnrecognizedFormat, path);
    if (identified)
        openFiles()[key] = file;
    return file;
}

std::shared_ptr<DatabaseFile> DatabaseFile::create(const QString& path) {
    if (QFileInfo::exists(path))
        raiseJet(JetFailure::DatabaseExists, path);
    auto file = connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, -1);
    file->exec(QStringLiteral("PRAGMA application_id = %1").arg(kFormatMark));
    file->m_lockFd = lockFile(path, LOCK_SH);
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
    Statement version(*this, QStringLiteral("PRAGMA data_version"));
    version.step();
    return {version.value(0).toLongLong(), sqlite3_total_changes64(m_db), m_rewrites};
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
    if (value.isNull() || !value.isValid()) {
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
            rc = sqlite3_bind_text(m_statement, position, text.constData(),
                                   static_cast<int>(text.size()), SQLITE_TRANSIENT);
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

ExclusiveUse::ExclusiveUse(const QString& path) : m_fd(lockFile(path, LOCK_EX)) {}

ExclusiveUse::~ExclusiveUse() {
    ::close(m_fd);
}

} // namespace db
