#include "platform/core/whole_file.h"

#include "platform/core/runtime_error.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace rt {

namespace {

bool syncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return synced;
}

// Puts a rename into `path` on disk. The name holds the new file once the rename returned, so
// a folder that cannot be synced makes no failure of it: the move is done, only its place on
// disk after a power cut is not assured.
void settleMove(const QString& path) {
    (void)SyncFolder(QFileInfo(path).absolutePath());
}

} // namespace

bool SyncFile(const QString& path) {
    return syncPath(path, O_RDONLY);
}

bool SyncFolder(const QString& folder) {
    return syncPath(folder, O_RDONLY | O_DIRECTORY);
}

QString NameBeside(const QString& path) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name;
    do {
        name = path + QLatin1Char('.');
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
    } while (QFileInfo::exists(name));
    return name;
}

void RemoveFile(const QString& path) {
    if (QFileInfo::exists(path) && !QFile::remove(path))
        raise(kPathFileAccessError, {}, path);
}

bool CommitWhole(QSaveFile& file) {
    // A file not committed is removed when the save file goes.
    if (!file.flush() || !file.commit())
        return false;
    settleMove(file.fileName());
    return true;
}

} // namespace rt
