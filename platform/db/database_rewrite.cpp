#include "platform/db/database_rewrite.h"

#include "platform/core/runtime_error.h"
#include "platform/core/whole_file.h"
#include "platform/db/database_file.h"
#include "platform/db/jet_error.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>

namespace db {

namespace {

// What the engine keeps beside a database file while it is open or after a hard end.
constexpr const char* kBeside[] = {"-journal", "-wal", "-shm"};

void removeLogs(const QString& path) {
    for (const char* suffix : kBeside)
        rt::RemoveFile(path + QLatin1String(suffix));
}

// Runs a step of a rewrite of `path`. A file the program works on (in this process or another
// copy) is in use, as is one whose engine answers busy: another program is inside a transaction
// on it.
template <typename Step> auto rewriting(const QString& path, Step step) {
    if (DatabaseFile::workedOnByTheProgram(path))
        raiseJet(JetFailure::FileInUse, path);
    try {
        return step();
    } catch (const EngineError& error) {
        if (error.failure() == JetFailure::Locked)
            raiseJet(JetFailure::FileInUse, path);
        throw;
    }
}

QVariant pragma(DatabaseFile& file, const char* name) {
    Statement read(file, QStringLiteral("PRAGMA ") + QLatin1String(name));
    return read.step() ? read.value(0) : QVariant();
}

// The engine copies pages one for one into a file that keeps a write-ahead log, so the built
// file takes that file's page size first.
void matchPageSize(const QString& built, DatabaseFile& target) {
    if (pragma(target, "journal_mode")
            .toString()
            .compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return;
    const int size = pragma(target, "page_size").toInt();
    const auto source = DatabaseFile::open(built, DatabaseFile::Use::Own);
    if (pragma(*source, "page_size").toInt() == size)
        return;
    source->exec(QStringLiteral("PRAGMA page_size = %1").arg(size));
    source->exec(QStringLiteral("VACUUM"));
}

// Copies `built` into the existing file `path` as one transaction of the engine. Tells false,
// changing nothing, when `path` holds no database at all.
bool backUpInto(const QString& built, const QString& path) {
    std::shared_ptr<DatabaseFile> target;
    try {
        target = DatabaseFile::openWithoutWaiting(path);
        matchPageSize(built, *target);
    } catch (const EngineError& error) {
        if (error.failure() == JetFailure::UnrecognizedFormat)
            return false;
        throw;
    }
    const auto source = DatabaseFile::open(built, DatabaseFile::Use::ReadOnly);
    sqlite3_backup* backup =
        sqlite3_backup_init(target->handle(), "main", source->handle(), "main");
    if (backup == nullptr)
        target->raiseLast(sqlite3_extended_errcode(target->handle()));
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped == SQLITE_DONE && finished == SQLITE_OK)
        return true;
    target->raiseLast(stepped == SQLITE_DONE ? finished : stepped);
}

// Replaces a file that is no database, which no engine keeps a log for, in one rename.
// Moves the complete file `built`, synced first, onto the name `path` stands for, and syncs the
// folder after. With RENAME_NOREPLACE a file that has the name by then stays, and the move fails
// with "already exists".
void moveOnto(const QString& built, const QString& path, unsigned int flags) {
    if (!rt::SyncFile(built))
        rt::raise(rt::kPathFileAccessError, {}, built);
    const QString target = FileBehindName(path);
    if (::renameat2(AT_FDCWD, QFile::encodeName(built).constData(), AT_FDCWD,
                    QFile::encodeName(target).constData(), flags) != 0) {
        if (errno == EEXIST)
            raiseJet(JetFailure::DatabaseExists, path);
        rt::raise(rt::kPathFileAccessError, {}, path);
    }
    (void)rt::SyncFolder(QFileInfo(target).absolutePath());
}

// A file the engine cannot read may still be a database, damaged, or one whose log holds what
// the file lacks: it carries the engine's header or has a log beside it.
bool mayBeDatabase(const QString& path) {
    for (const char* suffix : kBeside) {
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            return true;
    }
    QFile file(path);
    return !file.open(QIODevice::ReadOnly) ||
           file.read(16) == QByteArrayView("SQLite format 3\0", 16);
}

// Replaces a file that is no database, which no engine keeps a log for, in one rename. A
// database the engine cannot read is never replaced: it fails as an unrecognized format.
void replaceWhole(const QString& built, const QString& path) {
    if (mayBeDatabase(FileBehindName(path)))
        raiseJet(JetFailure::UnrecognizedFormat, path);
    moveOnto(built, path, 0);
}

} // namespace

QString FileBehindName(const QString& path) {
    const QFileInfo name(path);
    return name.isSymLink() ? name.symLinkTarget() : path;
}

void RewriteDatabaseFile(const QString& built, const QString& path) {
    if (!QFileInfo::exists(path)) {
        PlaceUnderNewName(built, path);
        return;
    }
    if (!rewriting(path, [&] { return backUpInto(built, path); })) {
        replaceWhole(built, path);
        return;
    }
    RemoveDatabaseFile(built);
}

bool FreeToRewrite(const QString& path) {
    try {
        rewriting(path, [&] {
            const auto file = DatabaseFile::openWithoutWaiting(path);
            file->exec(QStringLiteral("BEGIN EXCLUSIVE"));
            file->exec(QStringLiteral("ROLLBACK"));
        });
        return true;
    } catch (const EngineError& error) {
        return error.failure() == JetFailure::UnrecognizedFormat;
    }
}

void CompactDatabaseFile(const QString& path) {
    rewriting(path, [&] {
        const auto file = DatabaseFile::openWithoutWaiting(path);
        file->requireMark();
        file->exec(QStringLiteral("VACUUM"));
    });
}

void PlaceUnderNewName(const QString& built, const QString& path) {
    // A log beside a name without a file belongs to a file that is gone; the engine would play
    // it into the new one.
    const QString target = FileBehindName(path);
    if (!QFileInfo::exists(target))
        removeLogs(target);
    moveOnto(built, path, RENAME_NOREPLACE);
}

void RemoveDatabaseFile(const QString& path) {
    rt::RemoveFile(path);
    removeLogs(path);
}

} // namespace db
