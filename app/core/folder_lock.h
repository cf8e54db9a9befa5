#pragma once
// One running copy per program folder: the copy that runs holds an exclusive lock on the file
// Pomiar.lock of the folder, from before it first touches the live store until it ends. The
// kernel holds the lock for the open file, so it is taken in one step and drops on any end,
// kill -9 included. It is a lock of its own, never one on a database file: closing any
// descriptor of a file drops the process's POSIX locks on it, the engine's too.
#include <QString>

class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the folder's lock; false when another running copy holds it. Fails with a
    // path/file access error (75) naming the lock file when that cannot be opened or locked.
    [[nodiscard]] bool take(const QString& programFolder);

private:
    int m_fd = -1;
};
