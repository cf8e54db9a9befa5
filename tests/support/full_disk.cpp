#include "tests/support/full_disk.h"

#include <sqlite3.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace {

std::atomic<bool> diskFull{false};

// A fault at the n-th change the engine makes to a file (0: none), and the changes so far.
int faultAt = 0;
test::FaultAtChange::Fault fault = test::FaultAtChange::Fault::DiskError;
int changesSoFar = 0;

// Counts one change; true when it is the one that fails. A kill never returns.
bool failsNow() {
    if (faultAt == 0 || ++changesSoFar != faultAt)
        return false;
    if (fault == test::FaultAtChange::Fault::Kill)
        std::raise(SIGKILL);
    return true;
}
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs wrappingVfs;

// The wrapped file: our header, then the real layer's file in the same allocation.
struct WrappedFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<WrappedFile*>(file)->real;
}

const sqlite3_io_methods* methodsOf(sqlite3_file* file) {
    return realOf(file)->pMethods;
}

int fileClose(sqlite3_file* file) {
    return methodsOf(file)->xClose(realOf(file));
}
int fileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return methodsOf(file)->xRead(realOf(file), buffer, amount, offset);
}
int fileWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (diskFull)
        return SQLITE_FULL;
    if (failsNow())
        return SQLITE_IOERR_WRITE;
    return methodsOf(file)->xWrite(realOf(file), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
    if (failsNow())
        return SQLITE_IOERR_TRUNCATE;
    return methodsOf(file)->xTruncate(realOf(file), size);
}
int fileSync(sqlite3_file* file, int flags) {
    if (failsNow())
        return SQLITE_IOERR_FSYNC;
    return methodsOf(file)->xSync(realOf(file), flags);
}
int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    return methodsOf(file)->xFileSize(realOf(file), size);
}
int fileLock(sqlite3_file* file, int level) {
    return methodsOf(file)->xLock(realOf(file), level);
}
int fileUnlock(sqlite3_file* file, int level) {
    return methodsOf(file)->xUnlock(realOf(file), level);
}
int fileCheckReservedLock(sqlite3_file* file, int* result) {
    return methodsOf(file)->xCheckReservedLock(realOf(file), result);
}
int fileControl(sqlite3_file* file, int op, void* argument) {
    return methodsOf(file)->xFileControl(realOf(file), op, argument);
}
int fileSectorSize(sqlite3_file* file) {
    return methodsOf(file)->xSectorSize(realOf(file));
}
int fileDeviceCharacteristics(sqlite3_file* file) {
    return methodsOf(file)->xDeviceCharacteristics(realOf(file));
}
int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    return methodsOf(file)->xShmMap(realOf(file), region, size, extend, memory);
}
int fileShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return methodsOf(file)->xShmLock(realOf(file), offset, count, flags);
}
void fileShmBarrier(sqlite3_file* file) {
    methodsOf(file)->xShmBarrier(realOf(file));
}
int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
    return methodsOf(file)->xShmUnmap(realOf(file), deleteFlag);
}
int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pointer) {
    if (methodsOf(file)->iVersion < 3) {
        *pointer = nullptr;
        return SQLITE_OK;
    }
    return methodsOf(file)->xFetch(realOf(file), offset, amount, pointer);
}
int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
    if (methodsOf(file)->iVersion < 3)
        return SQLITE_OK;
    return methodsOf(file)->xUnfetch(realOf(file), offset, pointer);
}

const sqlite3_io_methods wrappedMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapped = reinterpret_cast<WrappedFile*>(file);
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    const int rc = realVfs->xOpen(realVfs, name, wrapped->real, flags, outFlags);
    wrapped->base.pMethods = wrapped->real->pMethods ? &wrappedMethods : nullptr;
    return rc;
}

// Deleting a rollback journal commits a transaction: it counts as a change.
int deleteFile(sqlite3_vfs*, const char* name, int syncFolder) {
    if (failsNow())
        return SQLITE_IOERR_DELETE;
    return realVfs->xDelete(realVfs, name, syncFolder);
}

// Installed as the default file layer before main, so every connection of the test program
// goes through it.
const bool installed = [] {
    realVfs = sqlite3_vfs_find(nullptr);
    std::memcpy(&wrappingVfs, realVfs, sizeof wrappingVfs);
    wrappingVfs.zName = "test-full-disk";
    wrappingVfs.szOsFile = static_cast<int>(sizeof(WrappedFile)) + realVfs->szOsFile;
    wrappingVfs.xOpen = openFile;
    wrappingVfs.xDelete = deleteFile;
    wrappingVfs.pNext = nullptr;
    return sqlite3_vfs_register(&wrappingVfs, 1) == SQLITE_OK;
}();

} // namespace

namespace test {

FullDisk::FullDisk() {
    diskFull = installed;
}

FullDisk::~FullDisk() {
    diskFull = false;
}

FaultAtChange::FaultAtChange(int n, Fault kind) {
    faultAt = installed ? n : 0;
    fault = kind;
    changesSoFar = 0;
}

FaultAtChange::~FaultAtChange() {
    faultAt = 0;
}

int FaultAtChange::changes() const {
    return changesSoFar;
}

// The process's file size limit fails every write beyond it with EFBIG, as a full disk fails it
// with ENOSPC, and cuts short the write that crosses it; the signal that comes with it is
// ignored meanwhile.
FullDiskForFiles::FullDiskForFiles(rlim_t room) : m_signal(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &m_limit);
    const rlimit full{room, m_limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
}

FullDiskForFiles::~FullDiskForFiles() {
    setrlimit(RLIMIT_FSIZE, &m_limit);
    std::signal(SIGXFSZ, m_signal);
}

} // namespace test
