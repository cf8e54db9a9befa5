#pragma once
// The engine's own file layer with a fault at a chosen write: while a FaultAtWrite lives, it is
// the engine's default file layer, and the n-th change it passes to a file (a write, a sync, a
// truncation or a deletion, counted from 1 over every file) fails as a disk error does, or kills
// the process as a power cut or a kill -9 would.
namespace test {

class FaultAtWrite {
public:
    enum class Fault { DiskError, Kill };
    FaultAtWrite(int n, Fault fault);
    ~FaultAtWrite();
    FaultAtWrite(const FaultAtWrite&) = delete;
    FaultAtWrite& operator=(const FaultAtWrite&) = delete;

    // How many changes the files were given so far.
    int changes() const;
};

} // namespace test
