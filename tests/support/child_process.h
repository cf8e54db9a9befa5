#pragma once
// A process that a test starts and that never outlives the test: it leads a process group of its
// own, which is ended whole when the object goes, and the kernel kills it when the test process
// dies, crashed or not.
#include <QProcess>

namespace test {

class ChildProcess : public QProcess {
public:
    ChildProcess();
    // Ends the process and everything it started.
    ~ChildProcess() override;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Asks the process group to end (SIGTERM) and kills what is left of it after the grace
    // period (SIGKILL); 0 kills at once.
    void end(int graceMs = 5000);
};

} // namespace test
