#include "platform/db/file_replacement.h"

#include "platform/core/whole_file.h"
#include "platform/db/database_file.h"

#include <QFileInfo>

#include <optional>

namespace db {

namespace {

// What the engine keeps beside a database file while it is open or after a hard end.
constexpr const char* kBeside[] = {"-journal", "-wal", "-shm"};

// Removes the journal and the log of a file held for one user: nobody reads them, and what they
// hold belongs to the file that goes.
void removeLog(const QString& path) {
    for (const char* suffix : kBeside)
        rt::RemoveFile(path + QLatin1String(suffix));
}

} // namespace

QString FileBehindName(const QString& path) {
    const QFileInfo name(path);
    if (!name.isSymLink())
        return path;
    const QString target = name.canonicalFilePath();
    return target.isEmpty() ? path : target;
}

void ReplaceDatabaseFile(const QString& built, const QString& path) {
    std::optional<ExclusiveUse> alone;
    if (QFileInfo::exists(path))
        alone.emplace(path);
    // A log left by a file that is gone would be played into the new one just the same.
    removeLog(path);
    rt::MoveIntoPlace(built, path);
}

void RemoveDatabaseFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        removeLog(path);
        return;
    }
    const ExclusiveUse alone(path);
    removeLog(path);
    rt::RemoveFile(path);
}

} // namespace db
