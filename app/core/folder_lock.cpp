#include "app/core/folder_lock.h"

#include "platform/core/runtime_error.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A lock file that cannot be opened or locked at all (a folder without rights, a file system
// without locks) is named as the file the program cannot use.
[[noreturn]] void cannotLock(const QString& path) {
    rt::raise(rt::kPathFileAccessError, rt::defaultDescription(rt::kPathFileAccessError) +
                                            QStringLiteral(": ") + QDir::toNativeSeparators(path));
}

} // namespace

FolderLock::~FolderLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FolderLock::take(const QString& programFolder) {
    if (m_fd >= 0)
        return true;
    const QString path = QDir(programFolder).filePath(QStringLiteral("Pomiar.lock"));
    // The lock needs no write permission: a copy of another user on a shared folder opens the
    // file the first one made, for reading.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        cannotLock(path);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        if (!held)
            cannotLock(path);
        return false;
    }
    m_fd = fd;
    return true;
}
