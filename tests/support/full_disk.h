#pragma once
// A full disk for the database engine: while a FullDisk object lives, every write the engine
// makes to a file fails as it does when the disk has no space left, so the store runs its real
// failure path. The engine's own file layer is wrapped for the whole test program to do this.
namespace test {

class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

} // namespace test
