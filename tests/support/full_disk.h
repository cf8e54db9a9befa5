#pragma once
// Faults of the disk for the database engine. While a FullDisk object lives, every write the
// engine makes to a file fails as it does when the disk has no space left, so the store runs its
// real failure path. The engine's own file layer is wrapped for the whole test program to do
// this.
#include <sys/resource.h>

namespace test {

class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

// A fault at a chosen change, through the same file layer: while a FaultAtChange lives, the n-th
// change the engine passes to a file (a write, a sync, a truncation or a deletion, counted from
// 1 over every file) fails as a disk error does, or kills the process as a power cut or a kill -9
// would.
class FaultAtChange {
public:
    enum class Fault { DiskError, Kill };
    FaultAtChange(int n, Fault fault);
    ~FaultAtChange();
    FaultAtChange(const FaultAtChange&) = delete;
    FaultAtChange& operator=(const FaultAtChange&) = delete;

    // How many changes the files were given so far.
    int changes() const;
};

// A full disk for plain files: while a FullDiskForFiles object lives, every write of this
// process to a regular file fails (the process may keep no file larger than 0 bytes), so a
// writer runs its real failure path; creating, renaming and removing files still work. With
// room, a file may still grow to that many bytes: the write that crosses it is cut short, as
// on a disk that fills up during it, and the next one fails.
class FullDiskForFiles {
public:
    explicit FullDiskForFiles(rlim_t room = 0);
    ~FullDiskForFiles();
    FullDiskForFiles(const FullDiskForFiles&) = delete;
    FullDiskForFiles& operator=(const FullDiskForFiles&) = delete;

private:
    rlimit m_limit{};
    void (*m_signal)(int) = nullptr;
};

} // namespace test
