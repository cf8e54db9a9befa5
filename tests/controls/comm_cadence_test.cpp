// The control's frame cadence over its own transports and a real peer: frames that arrive
// together come one per 10 ms tick, and frames that queued while the host's thread was held are
// all delivered, after which frames come within a tick or two of their arrival again.
#include "controls/comm.h"
#include "controls/default_transports.h"

#include "tests/support/loopback_peer.h"
#include "tests/support/sent_log.h"
#include "tests/support/serial_ports.h"
#include "tests/support/simulated_balance.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct Frame {
    QByteArray data;
    std::int32_t framesCount;
    std::int32_t bufferCount;
    bool operator==(const Frame&) const = default;
};

// Every frame delivered, with the moment it reached the host.
class Deliveries : public portlynx::CommEvents {
public:
    void OnComm(const QByteArray& frameData, std::int32_t framesCount, std::int32_t bufferCount,
                bool&) override {
        frames.push_back({frameData, framesCount, bufferCount});
        atNs.push_back(test::nowNs());
    }
    void ErrorComm(std::int32_t, const QString&, std::int32_t) override {}
    void TimeOut(std::int32_t, std::int32_t) override {}
    void CommIsOpen(bool) override {}
    void IncorrectFrames() override {}

    void clear() {
        frames.clear();
        atNs.clear();
    }

    std::vector<Frame> frames;
    std::vector<qint64> atNs;
};

// Whether the event loop went without running a 1 ms timer for longer than 7 ms while it was
// watched: the thread itself was held, and the control may rightly make up the ticks of the hold
// for as long again after it.
class LoopWatch {
public:
    LoopWatch() {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 gapMs = m_sinceLast.restart();
            if (gapMs > 7)
                m_madeUpUntilMs = std::max(m_madeUpUntilMs, m_clock.elapsed() + gapMs);
        });
        m_clock.start();
        m_sinceLast.start();
        m_timer.start(1);
    }
    qint64 nowMs() const { return m_clock.elapsed(); }
    // Whether a hold, or the ticks made up after it, reached the moment or came later.
    bool heldFrom(qint64 ms) const { return m_madeUpUntilMs > ms; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    QElapsedTimer m_sinceLast;
    qint64 m_madeUpUntilMs = -1;
};

void openTo(portlynx::Comm& comm, quint16 port) {
    comm.SetCommSource(portlynx::TCP);
    comm.SetNetRemoteHost(QStringLiteral("127.0.0.1"));
    comm.SetNetRemotePort(port);
    comm.SetCommOpen(true);
}

// Frames that a peer writes at once, and what the host must get of them, one per tick.
struct Burst {
    const char* name;
    QByteArray text;
    std::vector<Frame> frames;
};

// k frames "F1" CR LF to "Fk" CR LF, and the host's view of each as it is delivered.
Burst burstOf(int k) {
    Burst burst{"", {}, {}};
    std::vector<QByteArray> parts;
    for (int i = 1; i <= k; ++i) {
        parts.push_back("F" + QByteArray::number(i) + "\r\n");
        burst.text += parts.back();
    }
    qsizetype left = burst.text.size();
    for (int i = 0; i < k; ++i) {
        burst.frames.push_back({parts[i], k - i, static_cast<std::int32_t>(left)});
        left -= parts[i].size();
    }
    return burst;
}

void PrintTo(const Burst& burst, std::ostream* out) {
    *out << burst.name;
}

class CommBurstTest : public ::testing::TestWithParam<Burst> {};

TEST_P(CommBurstTest, FramesThatArriveTogetherComeOnePerTick) {
    test::LoopbackPeer peer;
    Deliveries events;
    portlynx::Comm comm{portlynx::makeTransports, events};
    openTo(comm, peer.port());
    QTcpSocket* client = peer.waitForClient();
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(comm.CommOpen());
    const Burst& burst = GetParam();
    // A run in which the thread was held proves nothing about the cadence, nor one shortly after
    // a hold, whose ticks are made up for as long again; it is tried again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const LoopWatch watch;
        test::pumpFor(200);
        events.clear();
        const qint64 writtenMs = watch.nowMs();
        client->write(burst.text);
        client->flush();
        test::waitUntil([&] { return events.frames.size() >= burst.frames.size(); });
        test::pumpFor(30);
        if (watch.heldFrom(writtenMs))
            continue;
        EXPECT_EQ(events.frames, burst.frames);
        // A tick on time after one up to 7 ms late still comes 2 ms or more after it.
        std::vector<std::size_t> sameTick;
        for (std::size_t i = 1; i < events.atNs.size(); ++i)
            if (events.atNs[i] - events.atNs[i - 1] < 2'000'000)
                sameTick.push_back(i + 1);
        EXPECT_EQ(sameTick, std::vector<std::size_t>{}) << "frames that came with the one before";
        return;
    }
    FAIL() << "the thread was held in every attempt";
}

INSTANTIATE_TEST_SUITE_P(
    Polling, CommBurstTest,
    ::testing::Values(Burst{"TwoFrames", "A\r\nB\r\n", {{"A\r\n", 2, 6}, {"B\r\n", 1, 3}}},
                      Burst{"FiveFrames", burstOf(5).text, burstOf(5).frames},
                      Burst{"ThirtyFrames", burstOf(30).text, burstOf(30).frames}),
    [](const ::testing::TestParamInfo<Burst>& info) { return std::string(info.param.name); });

// Drops the link source at the first frame and records every error the control raises after.
class SourceDropper : public Deliveries {
public:
    void OnComm(const QByteArray& frameData, std::int32_t framesCount, std::int32_t bufferCount,
                bool& clearFrameData) override {
        Deliveries::OnComm(frameData, framesCount, bufferCount, clearFrameData);
        comm->SetCommSource(portlynx::None);
    }
    void ErrorComm(std::int32_t number, const QString&, std::int32_t) override {
        errors.push_back(number);
    }

    portlynx::Comm* comm = nullptr;
    std::vector<std::int32_t> errors;
};

// A handler may drop the source while ticks of a hold are still owed: the polling ends there,
// and no later tick reads a transport that is gone.
TEST(CommSourceTest, DroppingTheSourceWhileTicksOfAHoldAreOwedEndsThePollingQuietly) {
    test::LoopbackPeer peer;
    SourceDropper events;
    portlynx::Comm comm{portlynx::makeTransports, events};
    events.comm = &comm;
    openTo(comm, peer.port());
    QTcpSocket* client = peer.waitForClient();
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(comm.CommOpen());
    test::pumpFor(30);
    client->write("A\r\nB\r\nC\r\n");
    ASSERT_TRUE(client->flush());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    test::pumpFor(300);
    ASSERT_EQ(events.frames.size(), 1u);
    EXPECT_EQ(events.frames.front().data, "A\r\n");
    EXPECT_EQ(events.errors, std::vector<std::int32_t>{});
}

double medianMs(std::vector<qint64> ns) {
    if (ns.empty())
        return 0;
    std::nth_element(ns.begin(), ns.begin() + static_cast<std::ptrdiff_t>(ns.size() / 2), ns.end());
    return static_cast<double>(ns[ns.size() / 2]) / 1e6;
}

// The links a balance may stream over: the TCP transport to a loopback port, the serial one to a
// pseudo-terminal.
enum class Link { Tcp, Serial };

const char* nameOf(Link link) {
    return link == Link::Tcp ? "Tcp" : "Serial";
}

void PrintTo(Link link, std::ostream* out) {
    *out << nameOf(link);
}

// A balance on the link, and the control opened to it.
class BalanceOnLink {
public:
    BalanceOnLink(Link link, const QStringList& options) {
        constexpr int kPort = 5;
        if (link == Link::Tcp) {
            m_balance = std::make_unique<test::SimulatedBalance>(0, options);
            openTo(comm, m_balance->port());
            return;
        }
        m_ports = std::make_unique<test::SerialPorts>();
        m_balance = std::make_unique<test::SimulatedBalance>(
            m_ports->deviceFolder() + "/com" + QString::number(kPort), options);
        comm.SetCommSource(portlynx::Serial);
        comm.SetSerialPort(kPort);
        comm.SetCommOpen(true);
    }

    test::SimulatedBalance& balance() { return *m_balance; }

private:
    // Before the control, so that it closes its link before the balance ends.
    std::unique_ptr<test::SerialPorts> m_ports;
    std::unique_ptr<test::SimulatedBalance> m_balance;

public:
    Deliveries events;
    portlynx::Comm comm{portlynx::makeTransports, events};
};

// A balance streams 100 frames a second, as many as the ticks, and the host's thread is held for
// 2 s. Every frame must be delivered, and those that leave the balance 2 s to 2.5 s after the
// hold ended must come within 20 ms of the earliest the cadence allows (the median, so that a
// moment of load does not count; a backlog left over from the hold delays every frame).
void heldThreadRun(Link link) {
    constexpr qint64 kHoldMs = 2000;
    constexpr qint64 kRecoveryNs = 2'000'000'000;
    constexpr qint64 kCheckedNs = 500'000'000;
    QTemporaryDir folder;
    const QString log = folder.filePath(QStringLiteral("sent.log"));
    BalanceOnLink onLink(link, {"--rate", "100", "--sent-log", log});
    ASSERT_TRUE(onLink.balance().ready());
    onLink.balance().runAhead();
    portlynx::Comm& comm = onLink.comm;
    Deliveries& events = onLink.events;
    ASSERT_TRUE(comm.CommOpen());
    comm.OutputData("C1\r\n", 0);
    test::pumpFor(300);
    const qint64 holdStarted = test::nowNs();
    std::this_thread::sleep_for(std::chrono::milliseconds(kHoldMs));
    const qint64 holdEnded = test::nowNs();
    test::pumpFor(static_cast<int>((kRecoveryNs + kCheckedNs) / 1'000'000));
    comm.OutputData("C0\r\n", 0);
    test::pumpFor(200);

    // The acknowledgements of C1 and C0 are frames too; the readings are the rest.
    const auto reading = [](const Frame& frame) { return !frame.data.startsWith('C'); };
    const std::vector<qint64> sent = test::sentTimes(log);
    const auto readings = [&] {
        return static_cast<std::size_t>(
            std::count_if(events.frames.begin(), events.frames.end(), reading));
    };
    test::waitUntil([&] { return readings() >= sent.size(); });
    test::pumpFor(30);
    // The balance streamed the whole run, skipping the periods a busy machine held it up for.
    ASSERT_GT(sent.size() + static_cast<std::size_t>(test::periodsSkipped(sent, 10'000'000)), 450u);
    ASSERT_EQ(readings(), sent.size()) << "every frame the balance sent is delivered";

    const std::vector<qint64> earliest = test::earliestOneATick(sent, holdStarted, holdEnded);
    std::vector<qint64> late;
    std::size_t k = 0;
    for (std::size_t i = 0; i < events.frames.size(); ++i) {
        if (!reading(events.frames[i]))
            continue;
        const qint64 since = sent[k] - holdEnded;
        if (since >= kRecoveryNs && since < kRecoveryNs + kCheckedNs)
            late.push_back(events.atNs[i] - earliest[k]);
        ++k;
    }
    ASSERT_FALSE(late.empty());
    EXPECT_LE(medianMs(late), 20.0) << "after the hold frames come late for good";
}

class CommHeldThreadTest : public ::testing::TestWithParam<Link> {};

TEST_P(CommHeldThreadTest, ABacklogFromAHeldThreadClearsWithinTwoSeconds) {
    for (int run = 1; run <= 20 && !testing::Test::HasFailure(); ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        heldThreadRun(GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Links, CommHeldThreadTest, ::testing::Values(Link::Tcp, Link::Serial),
                         [](const ::testing::TestParamInfo<Link>& info) {
                             return std::string(nameOf(info.param));
                         });

} // namespace
