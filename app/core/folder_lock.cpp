#include "app/core/folder_lock.h"

#include "platform/core/runtime_error.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FolderLock::~FolderLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FolderLock::take(const QString& programFolder) {
    if (m_fd >= 0)
        return true;
    const QString path = QDir(programFolder).filePath(QStringLiteral("Pomiar.lock"));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        rt::raise(rt::kPathFileAccessError, {}, QDir::toNativeSeparators(path));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}
