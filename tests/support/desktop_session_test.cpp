// The desktop session's own set-up and teardown: a program that connects to the virtual display
// while the test asks the display for windows is served; a display that nobody serves is one
// failure; and no process the session started outlives it, even when the test dies.
#include "tests/support/desktop_session.h"
#include "tests/support/loopback_peer.h"
#include "tests/support/simulated_balance.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using ::testing::HasSubstr;

// A process by its number and its start time, which together never name another process.
struct ProcessMark {
    qint64 pid = 0;
    QByteArray startTime;
};

// The fields of /proc/<pid>/stat after the command name, the state first; none when there is no
// such process.
QList<QByteArray> statOf(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = file.readAll();
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ');
}

// The mark of a running process; its start time is empty once it has ended (as a zombie too).
ProcessMark markOf(qint64 pid) {
    const QList<QByteArray> fields = statOf(pid);
    return {pid, fields.size() > 19 && fields[0] != "Z" ? fields[19] : QByteArray()};
}

bool isRunning(const ProcessMark& process) {
    return !process.startTime.isEmpty() && markOf(process.pid).startTime == process.startTime;
}

// Expects every process to end soon; ends any that is left, so a failing test leaves none.
void expectEnded(const std::vector<ProcessMark>& processes) {
    for (const ProcessMark& process : processes) {
        EXPECT_TRUE(test::waitUntil([&] { return !isRunning(process); }, 10000))
            << "process " << process.pid << " outlived its test";
        if (isRunning(process))
            ::kill(static_cast<pid_t>(process.pid), SIGKILL);
    }
}

// Writes the processes that this one started and that still run, one "started <pid> <start
// time>" line each, on its standard error.
void printStartedProcesses() {
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        const QList<QByteArray> fields = number ? statOf(pid) : QList<QByteArray>();
        if (fields.size() > 19 && fields[1].toLongLong() == ::getpid() && fields[0] != "Z")
            std::fprintf(stderr, "started %lld %s\n", pid, fields[19].constData());
    }
}

std::vector<ProcessMark> startedProcessesIn(const std::string& output) {
    std::vector<ProcessMark> processes;
    for (const QByteArray& line : QByteArray::fromStdString(output).split('\n')) {
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() == 3 && words[0] == "started")
            processes.push_back({words[1].toLongLong(), words[2]});
    }
    return processes;
}

// A display server that reports a display nobody serves and stays, with a helper of its own as a
// real server has its keymap compiler; it notes both process numbers beside itself.
constexpr char kUnservedDisplayServer[] = R"(#!/bin/sh
sleep 600 &
echo "$$ $!" > "${0%/*}/started"
echo 59535
wait
)";

// The search path with a folder of stand-ins in front, for the time of a test.
class StandInsFirst {
public:
    explicit StandInsFirst(const QString& folder) : m_saved(qgetenv("PATH")) {
        qputenv("PATH", folder.toLocal8Bit() + ':' + m_saved);
    }
    ~StandInsFirst() { qputenv("PATH", m_saved); }
    StandInsFirst(const StandInsFirst&) = delete;
    StandInsFirst& operator=(const StandInsFirst&) = delete;

private:
    QByteArray m_saved;
};

// A client of a display as the X library of a starting program is: connected, with its set-up
// request still to come.
class StartingClient {
public:
    explicit StartingClient(const QString& display) : m_socket(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = "/tmp/.X11-unix/X" + display.mid(1).toLatin1();
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        const timeval deadline{10, 0};
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &deadline, sizeof deadline);
        m_connected =
            ::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~StartingClient() { ::close(m_socket); }
    StartingClient(const StartingClient&) = delete;
    StartingClient& operator=(const StartingClient&) = delete;

    bool connected() const { return m_connected; }
    // Sends the set-up request (least significant byte first, protocol 11.0, no authorization);
    // tells whether the server accepted it.
    bool setUp() {
        const char request[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        char status = 0;
        return ::send(m_socket, request, sizeof request, MSG_NOSIGNAL) == sizeof request &&
               ::recv(m_socket, &status, 1, 0) == 1 && status == 1;
    }

private:
    int m_socket;
    bool m_connected = false;
};

TEST(DesktopSession, AProgramWhoseSetUpArrivesAfterAWindowQueryIsServed) {
    test::DesktopSession desktop;
    StartingClient program(desktop.displayName());
    ASSERT_TRUE(program.connected()) << desktop.displayName().toStdString();
    // One xdotool client comes, finds no such window, and leaves before the program's set-up.
    EXPECT_TRUE(desktop.waitForWindowGone(QStringLiteral("No window has this caption")));
    EXPECT_TRUE(program.setUp());
}

TEST(DesktopSession, AProgramThatCannotReachItsDisplayFailsOnceAndLeavesNoProcess) {
    test::TempFolder standIns;
    standIns.write(QStringLiteral("Xvfb"), kUnservedDisplayServer);
    QFile(standIns.filePath(QStringLiteral("Xvfb")))
        .setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const StandInsFirst path(standIns.path());
    std::vector<ProcessMark> started;
    {
        test::DesktopSession desktop;
        const ::testing::AssertionResult outcome =
            desktop.startLinkedTo(test::unusedLoopbackPort());
        EXPECT_FALSE(outcome);
        EXPECT_THAT(outcome.message(), HasSubstr("the program ended before its main window"));
        EXPECT_THAT(outcome.message(), HasSubstr("could not connect to display :59535"));
        for (const QByteArray& pid : standIns.read(QStringLiteral("started")).trimmed().split(' '))
            started.push_back(markOf(pid.toLongLong()));
    }
    ASSERT_EQ(started.size(), 2u);
    expectEnded(started);
}

TEST(DesktopSessionDeathTest, ATestThatDiesTakesItsBalanceDisplayAndProgramWithIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string output;
    EXPECT_DEATH(
        {
            test::SimulatedBalance balance;
            test::DesktopSession desktop;
            if (balance.ready() && desktop.startLinkedTo(balance.port()))
                printStartedProcesses();
            std::abort();
        },
        ::testing::Truly([&output](const std::string& text) {
            output = text;
            return true;
        }));
    const std::vector<ProcessMark> started = startedProcessesIn(output);
    EXPECT_EQ(started.size(), 3u) << output;
    expectEnded(started);
}

} // namespace
