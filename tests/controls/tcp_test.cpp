/*
 * Exercises the TCP transport over loopback connections and checks which reports reach its
 * container, and in what order. The container writes each callback down as a line of text, so a
 * test compares the whole history at once. Opening waits for the connection while events are
 * dispatched, so reports can arrive before SetCommOpen returns; later closes, resets and late
 * answers come through when the test pumps events. Received text is gathered on a socket notice or
 * read directly by InputData. One kind of peer answers normally, and a second leaves connects
 * unanswered to test the time limit.
 */
#include "controls/tcp.h"

#include "controls/socket_support.h"
#include "platform/core/clock.h"
#include "tests/support/loopback_peer.h"
#include "tests/support/wait.h"

#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

using portlynx::transport::TCP;

// The containing control's side: every call the transport makes, with the open state it read.
class RecordingContainer : public portlynx::CommCallbacks {
public:
    void RaiseCommState() override {
        // Reads the transport during the callback, giving "state 1" for open and "state 0" for
        // closed or for no transport.
        calls << QStringLiteral("state %1").arg(transport != nullptr && transport->CommOpen());
    }
    void RaiseError(std::int32_t number, const QString& description, std::int32_t source) override {
        calls << QStringLiteral("error %1 %2 %3").arg(number).arg(description).arg(source);
    }

    QStringList calls;
    TCP* transport = nullptr;
};

class TcpTest : public ::testing::Test {
protected:
    // The container is constructed before the transport that needs it, so the pointer back can be
    // set only once both exist.
    void SetUp() override { m_container.transport = &m_tcp; }

    void open(bool value) { m_tcp.SetCommOpen(value); }

    // Opens the transport to the loopback peer and gives the peer's side of the connection.
    QTcpSocket* openToPeer() {
        m_tcp.SetRemoteHost("127.0.0.1");
        m_tcp.SetRemotePort(m_peer.port());
        open(true);
        QTcpSocket* client = m_peer.waitForClient();
        // Drops the "state 1" of the open itself, so tests see only what happens afterwards. The
        // client may be null if nobody connected, which callers check.
        m_container.calls.clear();
        return client;
    }

    test::LoopbackPeer m_peer;
    RecordingContainer m_container;
    // Declared last so that it is destroyed first, while the container it was constructed with
    // still exists.
    TCP m_tcp{m_container};
};

TEST_F(TcpTest, ARefusedConnectionIsReportedAsATcpErrorWithinTheOpen) {
    m_tcp.SetRemoteHost("127.0.0.1");
    m_tcp.SetRemotePort(test::unusedLoopbackPort());
    const long long start = rt::TickCountMs();
    open(true);
    // The open must end as soon as the refusal arrives and not use up its three-second wait.
    EXPECT_LT(rt::TickCountMs() - start, 3000);
    // The final 1 is the error source, and the exact list also shows that no state report goes
    // with the error.
    EXPECT_EQ(m_container.calls, QStringList{"error 10061 Connection refused. 1"});
    EXPECT_FALSE(m_tcp.CommOpen());
}

TEST_F(TcpTest, OpeningConnectsAndReportsTheState) {
    m_tcp.SetRemoteHost("127.0.0.1");
    m_tcp.SetRemotePort(m_peer.port());
    open(true);
    EXPECT_TRUE(m_tcp.CommOpen());
    EXPECT_EQ(m_container.calls, QStringList{"state 1"});
    EXPECT_NE(m_peer.waitForClient(), nullptr);
}

TEST_F(TcpTest, ReceivedTextIsTakenWholeAndSentTextReachesThePeer) {
    QTcpSocket* client = openToPeer();
    ASSERT_NE(client, nullptr);
    int arrivals = 0;
    m_tcp.DataArrived = [&] { ++arrivals; };
    QByteArray sent;
    m_tcp.OutSent = [&](const QByteArray& text) { sent = text; };

    client->write("+12.50 g\r\n");
    ASSERT_TRUE(test::waitUntil([&] { return m_tcp.InputCount() == 10; }));
    // The ten bytes are announced once, and the text then stays in the transport until InputData
    // takes it.
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(m_tcp.InputData(), "+12.50 g\r\n");
    EXPECT_EQ(m_tcp.InputCount(), 0);
    EXPECT_EQ(m_tcp.InputData(), "");

    QByteArray command = "SI\r\n";
    m_tcp.SetOutputData(command);
    EXPECT_EQ(m_peer.waitForBytes(client, 4), "SI\r\n");
    ASSERT_TRUE(test::waitUntil([&] { return !sent.isEmpty(); }));
    EXPECT_EQ(sent, "SI\r\n");
}

// The control's cadence takes text at its tick: what has reached the socket by then is taken,
// not left until the thread has dispatched the socket's notice.
TEST_F(TcpTest, WhatHasReachedTheSocketIsTakenBeforeItsNoticeIsDispatched) {
    QTcpSocket* client = openToPeer();
    ASSERT_NE(client, nullptr);
    client->write("+12.50 g\r\n");
    ASSERT_TRUE(client->flush());
    // Taken without dispatching a single event.
    QByteArray taken;
    // Sleeping instead of pumping keeps the socket's notice undispatched, so only InputData can
    // have fetched the bytes. They may come in pieces, hence the appending, and the deadline ends
    // the loop if they do not come.
    const QDeadlineTimer deadline(5000);
    while (taken.size() < 10 && !deadline.hasExpired()) {
        taken += m_tcp.InputData();
        QThread::usleep(500);
    }
    EXPECT_EQ(taken, "+12.50 g\r\n");
    EXPECT_EQ(m_tcp.InputData(), "");

    // The notice that comes later finds nothing more, and the link stays open.
    test::pumpFor(100);
    EXPECT_EQ(m_tcp.InputData(), "");
    EXPECT_TRUE(m_tcp.CommOpen());
    client->write("W\r\n");
    ASSERT_TRUE(test::waitUntil([&] { return m_tcp.InputCount() == 3; }));
    EXPECT_EQ(m_tcp.InputData(), "W\r\n");
}

TEST_F(TcpTest, APeerCloseIsReportedAsAStateChangeOnly) {
    QTcpSocket* client = openToPeer();
    ASSERT_NE(client, nullptr);
    client->write("+1.00 g\r\n");
    client->disconnectFromHost();
    ASSERT_TRUE(test::waitUntil([&] { return !m_container.calls.isEmpty(); }));
    // The extra pumping gives a second report the chance to show up before the exact comparison.
    test::pumpFor(50);
    EXPECT_EQ(m_container.calls, QStringList{"state 0"});
    EXPECT_FALSE(m_tcp.CommOpen());
    // Text received before the peer closed can still be taken afterwards.
    EXPECT_EQ(m_tcp.InputData(), "+1.00 g\r\n");
}

TEST_F(TcpTest, AResetConnectionIsReportedAsATcpError) {
    QTcpSocket* client = openToPeer();
    ASSERT_NE(client, nullptr);
    // The connection has to end with a reset, because an ordinary close is reported as "state 0"
    // and not as an error.
    test::resetOnClose(client);
    client->abort();
    ASSERT_TRUE(test::waitUntil([&] { return !m_container.calls.isEmpty(); }));
    test::pumpFor(50);
    EXPECT_EQ(m_container.calls, QStringList{"error 10054 Connection reset by peer. 1"});
    EXPECT_FALSE(m_tcp.CommOpen());
}

TEST_F(TcpTest, WithoutAHostOrWithPortZeroOpeningDoesNothing) {
    struct Case {
        const char* host;
        std::int32_t port;
    };
    // Each case gets a fresh transport. State 0 and handle -1 show that no socket was even
    // created.
    for (const Case& c : std::vector<Case>{{"", 4001}, {"127.0.0.1", 0}}) {
        TCP tcp(m_container);
        tcp.SetRemoteHost(c.host);
        tcp.SetRemotePort(c.port);
        bool value = true;
        tcp.SetCommOpen(value);
        EXPECT_EQ(tcp.WS().State(), 0) << c.host << ":" << c.port;
        EXPECT_EQ(tcp.WS().SocketHandle(), -1);
    }
    test::pumpFor(20);
    EXPECT_TRUE(m_container.calls.isEmpty());
}

TEST_F(TcpTest, APortAboveSixteenBitsEndsTheOpenSilently) {
    m_tcp.SetRemoteHost("127.0.0.1");
    // 70000 is above 65535 and cannot be converted to a 16-bit port. The open returns early,
    // without the three-second wait and without any report.
    m_tcp.SetRemotePort(70000);
    const long long start = rt::TickCountMs();
    open(true);
    EXPECT_LT(rt::TickCountMs() - start, 1000);
    EXPECT_FALSE(m_tcp.CommOpen());
    EXPECT_TRUE(m_container.calls.isEmpty());
}

TEST_F(TcpTest, AssigningTheSameHostWhileConnectedDropsTheLink) {
    QTcpSocket* client = openToPeer();
    ASSERT_NE(client, nullptr);
    // The assignment alone closes the link, even though the host is the same. State 8 lasts until
    // the close has been processed; then "state 0" is reported and the state becomes 0.
    m_tcp.SetRemoteHost("127.0.0.1");
    EXPECT_FALSE(m_tcp.CommOpen());
    EXPECT_EQ(m_tcp.WS().State(), 8);
    ASSERT_TRUE(test::waitUntil([&] { return m_container.calls == QStringList{"state 0"}; }));
    EXPECT_EQ(m_tcp.WS().State(), 0);
}

TEST_F(TcpTest, ThePortIsIgnoredOnlyWhileConnected) {
    QTcpSocket* client = openToPeer();
    ASSERT_NE(client, nullptr);
    m_tcp.SetRemotePort(4001);
    // The assignment is dropped, not saved for later: the port still reads as the connected one.
    EXPECT_EQ(m_tcp.RemotePort(), m_peer.port());
    bool closeIt = false;
    m_tcp.SetCommOpen(closeIt);
    EXPECT_FALSE(m_tcp.CommOpen());
    m_tcp.SetRemotePort(4001);
    EXPECT_EQ(m_tcp.RemotePort(), 4001);
}

TEST_F(TcpTest, OpeningAnOpenLinkConnectsAnew) {
    QTcpSocket* first = openToPeer();
    ASSERT_NE(first, nullptr);
    // Opening again makes a new connection, seen by the peer as a second client, and the first one
    // is given up.
    open(true);
    EXPECT_TRUE(m_tcp.CommOpen());
    QTcpSocket* second = m_peer.waitForClient();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(test::waitUntil([&] { return first->state() != QTcpSocket::ConnectedState; }));
}

TEST_F(TcpTest, ConnectingByNameShowsTheOfficialName) {
    m_tcp.SetRemoteHost("localhost");
    m_tcp.SetRemotePort(m_peer.port());
    open(true);
    EXPECT_TRUE(m_tcp.CommOpen());
    // The official name depends on the machine's own name lookup, so only the address is compared
    // exactly.
    EXPECT_FALSE(m_tcp.RemoteHost().isEmpty());
    EXPECT_EQ(m_tcp.WS().RemoteHostIP(), "127.0.0.1");
}

// A loopback listener whose accept queue is full, so further connects get no answer at all
// until it accepts.
class SilentListener {
public:
    SilentListener() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port is left at 0, which lets the system choose a free one; getsockname reads it
        // back below.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 0);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Fill the queue: stop at the first connect that gets no answer.
        for (int i = 0; i < 8; ++i) {
            // Non-blocking, so connect returns at once and the poll below does the waiting.
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            m_fillers.push_back(filler);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            pollfd wait{filler, POLLOUT, 0};
            // A poll result of 0 means 500 ms passed without an answer, so the queue is full. The
            // loop tries because the system decides how many connects a backlog of 0 still admits.
            if (::poll(&wait, 1, 500) == 0)
                break;
        }
    }
    ~SilentListener() {
        for (int filler : m_fillers)
            ::close(filler);
        ::close(m_listener);
    }
    quint16 port() const { return m_port; }
    // Takes every waiting connection, which lets the next answer through.
    void acceptAll() {
        for (;;) {
            // The zero timeout makes this return as soon as no connection is waiting, so it never
            // blocks the test.
            pollfd wait{m_listener, POLLIN, 0};
            if (::poll(&wait, 1, 0) <= 0)
                return;
            // Accepted sockets are kept open until the destructor; closing them here would end the
            // very connection the test is waiting for.
            m_fillers.push_back(::accept(m_listener, nullptr, nullptr));
        }
    }

private:
    int m_listener = -1;
    quint16 m_port = 0;
    std::vector<int> m_fillers;
};

TEST_F(TcpTest, AnUnansweredConnectEndsTheOpenAfterThreeSecondsAndReportsALateConnection) {
    SilentListener listener;
    m_tcp.SetRemoteHost("127.0.0.1");
    m_tcp.SetRemotePort(listener.port());
    const long long start = rt::TickCountMs();
    open(true);
    const long long waited = rt::TickCountMs() - start;
    EXPECT_GE(waited, 3000);
    EXPECT_LT(waited, 4000);
    EXPECT_FALSE(m_tcp.CommOpen());
    // State 6 means the connect is still under way: the open stopped waiting but neither cancelled
    // it nor reported anything.
    EXPECT_EQ(m_tcp.WS().State(), 6);
    EXPECT_TRUE(m_container.calls.isEmpty());

    listener.acceptAll();
    // TCP repeats an unanswered connect at growing intervals, so the answer can take several
    // seconds after the queue is emptied.
    ASSERT_TRUE(test::waitUntil([&] { return !m_container.calls.isEmpty(); }, 20000));
    EXPECT_EQ(m_container.calls, QStringList{"state 1"});
}

TEST_F(TcpTest, AConnectThePlatformGivesUpLaterArrivesAsATimeOutError) {
    SilentListener listener;
    m_tcp.SetRemoteHost("127.0.0.1");
    m_tcp.SetRemotePort(listener.port());
    open(true);
    ASSERT_EQ(m_tcp.WS().State(), 6);
    // What the platform posts when it abandons the connect; waiting for it takes minutes.
    win32::PostMessageA(MSocketSupport::WinsockMessageWindow(), MSocketSupport::WinsockMessage(),
                        static_cast<win32::WPARAM>(m_tcp.WS().SocketHandle()), (10060 << 16) | 16);
    ASSERT_TRUE(test::waitUntil([&] { return !m_container.calls.isEmpty(); }));
    EXPECT_EQ(m_container.calls, QStringList{"error 10060 Connection timed out. 1"});
    EXPECT_FALSE(m_tcp.CommOpen());
}

// A container that ends its transport from inside the transport's own report.
class EndingContainer : public portlynx::CommCallbacks {
public:
    // Destroys the transport while one of its own methods is still running, so that method must
    // not touch its members once this returns.
    void RaiseCommState() override { transport.reset(); }
    void RaiseError(std::int32_t, const QString&, std::int32_t) override { transport.reset(); }
    std::unique_ptr<TCP> transport;
};

TEST_F(TcpTest, AContainerMayEndTheTransportInsideItsOpenWait) {
    EndingContainer container;
    container.transport = std::make_unique<TCP>(container);
    // This plain pointer is needed for the calls below, but it dangles as soon as the report
    // resets the owner.
    TCP* transport = container.transport.get();
    transport->SetRemoteHost("127.0.0.1");
    transport->SetRemotePort(m_peer.port());
    bool value = true;
    // The connection's state report arrives inside this call and destroys the transport, so
    // afterwards only the container may be examined.
    transport->SetCommOpen(value);
    EXPECT_EQ(container.transport, nullptr);
}

} // namespace
