#include "tests/support/forked_copy.h"

#include <QThreadPool>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

ForkedCopy::ForkedCopy(const std::function<void(ForkedCopy&)>& work) {
    int told[2];
    int goOn[2];
    if (::pipe2(told, O_CLOEXEC) != 0)
        return;
    if (::pipe2(goOn, O_CLOEXEC) != 0) {
        ::close(told[0]);
        ::close(told[1]);
        return;
    }
    // A fork copies only this thread: the pool that painting hands work to is emptied first.
    QThreadPool::globalInstance()->waitForDone();
    const pid_t test = ::getpid();
    m_pid = ::fork();
    if (m_pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != test)
            ::_exit(127);
        ::close(told[0]);
        ::close(goOn[1]);
        m_told = told[1];
        m_goOn = goOn[0];
        try {
            work(*this);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    // Only the copy keeps the ends it writes: a copy that ends without telling ends the read.
    ::close(told[1]);
    ::close(goOn[0]);
    m_told = told[0];
    m_goOn = goOn[1];
}

ForkedCopy::~ForkedCopy() {
    kill();
    ::close(m_told);
    ::close(m_goOn);
}

void ForkedCopy::tell(char byte) {
    (void)!::write(m_told, &byte, 1);
}

void ForkedCopy::awaitGoOn() {
    char byte = 0;
    (void)!::read(m_goOn, &byte, 1);
}

void ForkedCopy::holdUntilKilled() {
    for (;;)
        ::pause();
}

std::optional<char> ForkedCopy::heard() {
    char byte = 0;
    if (m_pid <= 0 || ::read(m_told, &byte, 1) != 1)
        return std::nullopt;
    return byte;
}

void ForkedCopy::letGoOn() {
    const char byte = 1;
    (void)!::write(m_goOn, &byte, 1);
}

void ForkedCopy::kill() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

} // namespace test
