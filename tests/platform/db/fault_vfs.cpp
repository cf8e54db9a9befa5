/*
 * Puts a counting layer between SQLite and its unix file layer, so that one chosen change to a
 * file fails or kills the process. SQLite opens a file through openFile, which wraps the real
 * file, and later calls on it reach the real one through realOf. The calls that write, truncate,
 * sync or delete ask failsNow first; the rest pass straight on. Plan, count and both layers are
 * globals set by the constructor, so only one FaultAtWrite may live at a time. A connection keeps
 * the layer it was opened with, so it must be opened after the constructor to be counted.
 */
#include "tests/platform/db/fault_vfs.h"

#include <sqlite3.h>

#include <csignal>
#include <cstring>

namespace test {

namespace {

struct Plan {
    // Compared for equality with a count that starts at 1, so zero or a negative number never
    // fails anything.
    int faultAt = 0;
    FaultAtWrite::Fault fault = FaultAtWrite::Fault::DiskError;
    int changes = 0;
};
Plan plan;

sqlite3_vfs* real = nullptr;
sqlite3_vfs faulty{};

// A file of the faulty layer: the real file's state follows this header.
struct FaultyFile {
    // Must stay the first member: SQLite holds a pointer to it, and realOf casts that back to the
    // whole struct.
    sqlite3_file base;
    // Allocated by openFile and freed by closeFile, so the block SQLite provides needs room for
    // this struct alone.
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<FaultyFile*>(file)->real;
}

// Counts one change; true when it is the one that fails.
bool failsNow() {
    // With faultAt 3, changes 1 and 2 pass, the third fails, and the fourth passes again: a disk
    // error happens once and does not last.
    if (++plan.changes != plan.faultAt)
        return false;
    // SIGKILL cannot be caught, so the process ends with the earlier changes made and this one not
    // begun.
    if (plan.fault == FaultAtWrite::Fault::Kill)
        std::raise(SIGKILL);
    return true;
}

int closeFile(sqlite3_file* file) {
    sqlite3_file* inner = realOf(file);
    const int rc = inner->pMethods ? inner->pMethods->xClose(inner) : SQLITE_OK;
    sqlite3_free(inner);
    return rc;
}
int readFile(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return realOf(f)->pMethods->xRead(realOf(f), b, n, o);
}
int writeFile(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    // A failing write never reaches the real file, so no part of it is stored.
    return failsNow() ? SQLITE_IOERR_WRITE : realOf(f)->pMethods->xWrite(realOf(f), b, n, o);
}
int truncateFile(sqlite3_file* f, sqlite3_int64 size) {
    return failsNow() ? SQLITE_IOERR_TRUNCATE : realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int syncFile(sqlite3_file* f, int flags) {
    return failsNow() ? SQLITE_IOERR_FSYNC : realOf(f)->pMethods->xSync(realOf(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int lockFile(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int unlockFile(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int checkReservedLock(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int sectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int deviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
// The write-ahead log's index is changed directly in this mapped memory, so those changes are not
// counted.
int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
}
int shmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void shmBarrier(sqlite3_file* f) {
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int shmUnmap(sqlite3_file* f, int deleteFlag) {
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}

// Version 2 of the methods: shared memory for the write-ahead log, no memory mapping.
const sqlite3_io_methods kMethods = {
    2,
    closeFile,
    readFile,
    writeFile,
    truncateFile,
    syncFile,
    fileSize,
    lockFile,
    unlockFile,
    checkReservedLock,
    fileControl,
    sectorSize,
    deviceCharacteristics,
    shmMap,
    shmLock,
    shmBarrier,
    shmUnmap,
    nullptr,
    nullptr,
};

// Creating a file here is not counted as a change. SQLite calls xClose only where pMethods is set,
// so it stays null until the real open succeeds, and a failed open frees its own allocation.
int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* faultyFile = reinterpret_cast<FaultyFile*>(file);
    faultyFile->base.pMethods = nullptr;
    faultyFile->real = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
    if (!faultyFile->real)
        return SQLITE_NOMEM;
    std::memset(faultyFile->real, 0, real->szOsFile);
    // The real layer receives its own sqlite3_vfs, since it may read data from it that the faulty
    // one lacks.
    const int rc = real->xOpen(real, name, faultyFile->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        sqlite3_free(faultyFile->real);
        return rc;
    }
    faultyFile->base.pMethods = &kMethods;
    return SQLITE_OK;
}

// Deleting a rollback journal commits a transaction: it counts as a change.
int deleteFile(sqlite3_vfs*, const char* name, int syncDir) {
    return failsNow() ? SQLITE_IOERR_DELETE : real->xDelete(real, name, syncDir);
}
int access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return real->xAccess(real, name, flags, out);
}
int fullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return real->xFullPathname(real, name, size, out);
}
int randomness(sqlite3_vfs*, int size, char* out) {
    return real->xRandomness(real, size, out);
}
int sleep(sqlite3_vfs*, int microseconds) {
    return real->xSleep(real, microseconds);
}
int currentTime(sqlite3_vfs*, double* out) {
    return real->xCurrentTime(real, out);
}
int lastError(sqlite3_vfs*, int size, char* out) {
    return real->xGetLastError(real, size, out);
}

} // namespace

FaultAtWrite::FaultAtWrite(int n, Fault fault) {
    plan = Plan{n, fault, 0};
    // Looked up by name, not as the default, so the layer cannot end up wrapping itself.
    real = sqlite3_vfs_find("unix");
    faulty = sqlite3_vfs{};
    // Version 1 keeps SQLite from using the later members of the struct, which stay null.
    faulty.iVersion = 1;
    faulty.szOsFile = sizeof(FaultyFile);
    faulty.mxPathname = real->mxPathname;
    faulty.zName = "faulty";
    faulty.xOpen = openFile;
    faulty.xDelete = deleteFile;
    faulty.xAccess = access;
    faulty.xFullPathname = fullPathname;
    faulty.xRandomness = randomness;
    faulty.xSleep = sleep;
    faulty.xCurrentTime = currentTime;
    faulty.xGetLastError = lastError;
    // The 1 makes it the default, so connections that name no layer go through it.
    sqlite3_vfs_register(&faulty, 1);
}

FaultAtWrite::~FaultAtWrite() {
    sqlite3_vfs_unregister(&faulty);
    // Registering a layer again is allowed and here makes the unix one the default once more.
    sqlite3_vfs_register(real, 1);
}

int FaultAtWrite::changes() const {
    // A result below the n given to the constructor means the work ended before the fault was
    // reached.
    return plan.changes;
}

} // namespace test
