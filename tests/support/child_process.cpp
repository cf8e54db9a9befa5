#include "tests/support/child_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace test {

namespace {

// The group, or the process alone while it has not made its group yet.
void signalGroup(pid_t leader, int signal) {
    if (::kill(-leader, signal) != 0)
        ::kill(leader, signal);
}

} // namespace

ChildProcess::ChildProcess() {
    const pid_t test = ::getpid();
    // Runs in the child before it executes the program: only async-signal-safe calls.
    setChildProcessModifier([test] {
        ::setpgid(0, 0);
        // The death signal follows the thread that started the child; tests start processes
        // from their main thread, whose end is the end of the test process.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != test)
            ::_exit(127);
    });
}

ChildProcess::~ChildProcess() {
    end();
}

void ChildProcess::end(int graceMs) {
    // Only while the leader is unreaped: its number cannot name another group until then.
    const auto leader = static_cast<pid_t>(processId());
    if (state() == QProcess::NotRunning || leader <= 0)
        return;
    signalGroup(leader, SIGTERM);
    if (!waitForFinished(graceMs)) {
        signalGroup(leader, SIGKILL);
        waitForFinished();
    }
}

} // namespace test
