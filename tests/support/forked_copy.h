#pragma once
// A copy of the test process, forked to work on files and then hold them as it has them, until
// the test kills it as a hard end would. It tells the test over a pipe how far it got. The copy
// never outlives the test: the kernel kills it when the test process dies, crashed or not, and
// the object kills it when it goes.
#include <functional>
#include <optional>
#include <sys/types.h>

namespace test {

class ForkedCopy {
public:
    // Forks a copy that runs work; the copy ends when work returns, so work that leaves files
    // open for the test ends with holdUntilKilled.
    explicit ForkedCopy(const std::function<void(ForkedCopy&)>& work);
    // Kills the copy.
    ~ForkedCopy();
    ForkedCopy(const ForkedCopy&) = delete;
    ForkedCopy& operator=(const ForkedCopy&) = delete;

    // The copy's process id; not above 0 when the fork failed.
    pid_t pid() const { return m_pid; }

    // In the copy: tells the test a byte; waits until the test lets it go on; waits to be killed.
    void tell(char byte);
    void awaitGoOn();
    [[noreturn]] void holdUntilKilled();

    // In the test: the next byte the copy told, none when the copy ended without telling;
    // lets the copy go on; kills it (SIGKILL) and waits for its end.
    std::optional<char> heard();
    void letGoOn();
    void kill();

private:
    pid_t m_pid = -1;
    // The test reads what the copy tells; the copy reads the test's word to go on.
    int m_told = -1;
    int m_goOn = -1;
};

} // namespace test
