/*
 * Runs the simulator program as a child process and checks what it prints, sends, logs and
 * refuses. The network tests start it on TCP port 0, read the real port from its first output line
 * and connect a loopback client. The bytes that client collects are mostly compared with those of
 * a BalanceProtocol run inside the test with matching settings, so the two sides must start from
 * the same seed and options. Further tests read the log of send times, talk through a
 * pseudo-terminal link and look at exit codes.
 */
#include "tests/support/child_process.h"
#include "tests/support/sent_log.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"
#include "tools/balance-sim/balance_protocol.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace balance_sim;

namespace {

// The simulator as a child process; it is stopped with SIGTERM at the end of the test, and with
// the test process if that dies first.
class Simulator {
public:
    // Blocks until the program has printed a line or ended, so a test can use the first line at
    // once. If the program ends without printing, the line stays empty and the prefix checks in
    // the tests report it.
    explicit Simulator(const QStringList& arguments) {
        m_process.start(BALANCE_SIM_PROGRAM, arguments);
        test::waitUntil([this] { return m_process.canReadLine() || !isRunning(); }, 10000);
        m_firstLine = QString::fromUtf8(m_process.readLine()).trimmed();
    }
    // A process that is still starting counts as running; otherwise the wait in the constructor
    // could end before the program had a chance to print.
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    QString firstLine() const { return m_firstLine; }
    QProcess& process() { return m_process; }

private:
    test::ChildProcess m_process;
    QString m_firstLine;
};

// A loopback client that collects everything the simulator sends.
class Client {
public:
    explicit Client(quint16 port) {
        // Connected before connectToHost so that no early bytes are missed. The slot runs only
        // while Qt events are processed, so m_received does not grow during a plain sleep.
        QObject::connect(&m_socket, &QTcpSocket::readyRead,
                         [this] { m_received += m_socket.readAll(); });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool connected() {
        return test::waitUntil(
            [this] { return m_socket.state() == QAbstractSocket::ConnectedState; });
    }
    void send(const QByteArray& bytes) { m_socket.write(bytes); }
    // Compares everything received since the connection was made, not just the latest reply. The
    // wait ends on length alone, so wrong bytes of the right length fail at once, and surplus
    // bytes fail too.
    bool waitFor(const QByteArray& received, int timeoutMs = 5000) {
        return test::waitUntil([&] { return m_received.size() >= received.size(); }, timeoutMs) &&
               m_received == received;
    }
    QByteArray received() const { return m_received; }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

quint16 listeningPort(const Simulator& simulator) {
    const QString prefix = "listening 127.0.0.1:";
    EXPECT_TRUE(simulator.firstLine().startsWith(prefix)) << simulator.firstLine().toStdString();
    return static_cast<quint16>(simulator.firstLine().mid(prefix.size()).toUInt());
}

// Must state the same four values as kSeededArguments: the expected bytes come from these
// settings, the actual ones from those arguments.
BalanceSettings seededSettings() {
    BalanceSettings settings;
    settings.seed = 42;
    settings.mass = 250;
    settings.unit = "kg";
    settings.decimals = 3;
    return settings;
}

const QStringList kSeededArguments = {"--seed", "42", "--mass",     "250",
                                      "--unit", "kg", "--decimals", "3"};

} // namespace

TEST(BalanceSim, AnswersOverLoopbackTcpAsItsProtocolDoesWithTheGivenOptions) {
    BalanceSettings unstableWithErrors;
    unstableWithErrors.unstable = true;
    unstableWithErrors.errorEvery = 2;
    unstableWithErrors.spread = 0;
    const struct {
        QStringList arguments;
        BalanceSettings settings;
    } cases[] = {
        {{}, BalanceSettings{}},
        {kSeededArguments, seededSettings()},
        {{"--unstable", "--error-every", "2", "--spread", "0"}, unstableWithErrors},
    };
    // SI and S come twice, so replies that depend on what earlier commands left behind are
    // compared as well.
    const QByteArray commands = "SI\r\nS\r\nT\r\nXY\r\nSI\r\nS\r\n";
    for (const auto& c : cases) {
        Simulator simulator(QStringList{"--tcp", "0"} + c.arguments);
        Client client(listeningPort(simulator));
        ASSERT_TRUE(client.connected());
        client.send(commands);
        // A new protocol object for each case matches the newly started child: both begin from the
        // seed with no commands handled.
        EXPECT_TRUE(client.waitFor(BalanceProtocol(c.settings).receive(commands)))
            << client.received().constData();
    }
}

TEST(BalanceSim, StreamsFramesBetweenC1AndC0AndStopsAfterTheC0Acknowledgement) {
    Simulator simulator(QStringList{"--tcp", "0", "--rate", "50"} + kSeededArguments);
    Client client(listeningPort(simulator));
    ASSERT_TRUE(client.connected());

    BalanceProtocol expected(seededSettings());
    QByteArray stream = expected.receive("C1\r\n");
    for (int i = 0; i < 3; ++i)
        stream += expected.streamFrame();
    client.send("C1\r\n");
    // At 50 frames a second more than three frames may have arrived by now, hence "at least" here
    // and startsWith below.
    ASSERT_TRUE(test::waitUntil([&] { return client.received().size() >= stream.size(); }));
    client.send("C0\r\n");
    ASSERT_TRUE(test::waitUntil([&] { return client.received().endsWith("C0\r\n"); }));
    const QByteArray whole = client.received();
    EXPECT_TRUE(whole.startsWith(stream)) << whole.constData();

    // 200 ms would hold ten periods at this rate, so a stream that went on after the
    // acknowledgement would show up as extra bytes.
    test::pumpFor(200);
    EXPECT_EQ(client.received(), whole);
}

TEST(BalanceSim, LogsTheMomentEachStreamedFrameLeavesAndNothingElse) {
    test::TempFolder folder;
    const QString log = folder.filePath("sent.log");
    Simulator simulator(QStringList{"--tcp", "0", "--rate", "50", "--sent-log", log} +
                        kSeededArguments);
    Client client(listeningPort(simulator));
    ASSERT_TRUE(client.connected());

    // Read before C1 is sent, and again after the C0 acknowledgement, so the two readings enclose
    // each logged time. This holds only while the log uses the same clock as nowNs.
    const auto before = test::nowNs();
    client.send("C1\r\n");
    // Six line ends are the C1 acknowledgement and at least five frames, so the list of times
    // below cannot be empty.
    ASSERT_TRUE(test::waitUntil([&] { return client.received().count("\r\n") >= 6; }));
    client.send("C0\r\n");
    ASSERT_TRUE(test::waitUntil([&] { return client.received().endsWith("C0\r\n"); }));
    const auto after = test::nowNs();

    // Everything between the two acknowledgements is a streamed frame.
    const qsizetype frames = client.received().count("\r\n") - 2;
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> stamps = file.readAll().split('\n');
    // Each stamp ends with a line feed, so splitting leaves an empty last part: three frames give
    // four parts.
    ASSERT_EQ(stamps.size(), frames + 1);
    EXPECT_TRUE(stamps.back().isEmpty());
    std::vector<qint64> times;
    for (qsizetype i = 0; i < frames; ++i)
        times.push_back(stamps[i].toLongLong());
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    EXPECT_GE(times.front(), before);
    EXPECT_LE(times.back(), after);
}

// The stream keeps its periods by the clock, and a device on its own clock never sends two
// frames in one period: the periods that passed while the simulator could not run (stopped here
// for 200 ms, as a busy machine holds a process) are skipped, not sent together when it runs
// again.
TEST(BalanceSim, AStreamThatWasHeldUpSkipsThePeriodsItMissed) {
    // One second divided by the --rate of 100 below; the two must be changed together.
    constexpr qint64 kPeriodNs = 10'000'000;
    test::TempFolder folder;
    const QString log = folder.filePath("sent.log");
    Simulator simulator(QStringList{"--tcp", "0", "--rate", "100", "--sent-log", log} +
                        kSeededArguments);
    Client client(listeningPort(simulator));
    ASSERT_TRUE(client.connected());
    client.send("C1\r\n");
    test::pumpFor(300);
    const auto pid = static_cast<pid_t>(simulator.process().processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    test::pumpFor(300);
    client.send("C0\r\n");
    ASSERT_TRUE(test::waitUntil([&] { return client.received().endsWith("C0\r\n"); }));

    const std::vector<qint64> sent = test::sentTimes(log);
    // The simulator runs for about 600 ms in total, room for some 60 frames; half of that allows
    // for a slow machine.
    ASSERT_GE(sent.size(), 30u);
    // Each frame has a period of its own: five in a row never leave within one period (a frame
    // that left late may leave close to the next).
    for (std::size_t k = 4; k < sent.size(); ++k)
        EXPECT_GT(sent[k] - sent[k - 4], kPeriodNs) << "frames " << k - 4 << " to " << k;
    // The 200 ms stop spans 20 periods; asking for 15 leaves a margin for timing at its edges.
    EXPECT_GE(test::periodsSkipped(sent, kPeriodNs), 15);
}

TEST(BalanceSim, DelaysEachReplyByTheReplyDelay) {
    Simulator simulator({"--tcp", "0", "--reply-delay", "300"});
    Client client(listeningPort(simulator));
    ASSERT_TRUE(client.connected());

    QElapsedTimer clock;
    // Started before the command is sent, so the measured time includes the whole delay. Only the
    // lower bound is checked, as a busy machine may add to it.
    clock.start();
    client.send("T\r\n");
    ASSERT_TRUE(client.waitFor("\x06\r\n"));
    EXPECT_GE(clock.elapsed(), 300);
}

TEST(BalanceSim, AnswersOverItsOwnPseudoTerminalThroughTheLink) {
    test::TempFolder folder;
    const QString link = folder.filePath("com7");
    // Optional, so that the simulator can be ended in the middle of the test and the link looked
    // at afterwards.
    std::optional<Simulator> simulator;
    simulator.emplace(QStringList{"--pty", "--link", link} + kSeededArguments);
    const QString prefix = "pty ";
    ASSERT_TRUE(simulator->firstLine().startsWith(prefix)) << simulator->firstLine().toStdString();
    const QString slave = simulator->firstLine().mid(prefix.size());
    ASSERT_EQ(QFileInfo(link).symLinkTarget(), slave);

    // O_NOCTTY keeps the terminal from becoming the controlling one of the test process.
    // O_NONBLOCK lets a read without data return at once, so the wait below can reach its time
    // limit.
    const int fd = ::open(link.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "SI\r\n", 4), 4);
    const QByteArray expected = BalanceProtocol(seededSettings()).receive("SI\r\n");
    QByteArray received;
    // The result is not asserted here, so the descriptor is closed even after a timeout; the
    // comparison that follows reports missing bytes.
    test::waitUntil([&] {
        char buffer[256];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0)
            received += QByteArray(buffer, count);
        return received.size() >= expected.size();
    });
    ::close(fd);
    EXPECT_EQ(received, expected);

    simulator.reset();
    // Asks for the link itself, since exists() would also be false for a link left behind whose
    // terminal is gone.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

TEST(BalanceSim, TheLinkMakesItsFolderOnAFreshMachine) {
    test::TempFolder folder;
    const QString link = folder.filePath("config/Portlynx/devices/com3");
    Simulator simulator(QStringList{"--pty", "--link", link} + kSeededArguments);
    ASSERT_TRUE(simulator.firstLine().startsWith("pty ")) << simulator.firstLine().toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST(BalanceSim, RefusesOptionsOutsideTheirBoundsWithExitCode2) {
    // The first three are wrong as combinations: no transport, two transports, and a link without
    // a pseudo-terminal. The others each give one unacceptable value, such as port 70000, which is
    // above 65535.
    const QStringList cases[] = {
        {},
        {"--tcp", "0", "--pty"},
        {"--tcp", "0", "--link", "x"},
        {"--tcp", "70000"},
        {"--tcp", "0", "--decimals", "7"},
        {"--tcp", "0", "--unit", "g1"},
        {"--tcp", "0", "--unit", "abc"},
        {"--tcp", "0", "--rate", "0"},
        {"--tcp", "0", "--mass", "ten"},
        {"--tcp", "0", "--sent-log", "/nonexistent/folder/sent.log"},
    };
    for (const QStringList& arguments : cases) {
        QProcess process;
        process.start(BALANCE_SIM_PROGRAM, arguments);
        // An option accepted by mistake would leave the program running, which shows here as a
        // timeout.
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 2) << arguments.join(' ').toStdString();
    }
}
