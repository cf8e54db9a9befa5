/*
 * Runs sockets against a peer on the loopback address and checks return values, last errors and
 * the notifications sent to the fixture's window. Notifications arrive only while the event loop
 * runs, so the tests wait for a count to be reached, and pump a little longer where nothing more
 * may come. Sockets put in the fixture's list are closed after the test.
 */
#include "platform/winsock/winsock.h"

#include "tests/platform/winsock/winsock_fixture.h"
#include "tests/support/loopback_peer.h"
#include "tests/support/wait.h"

#include <QThread>

namespace {

using namespace winsock;
class WinsockSockets : public test::WinsockFixture {
protected:
    // Connects the socket to the loopback peer and gives the peer's side once the connect and the
    // first write were notified; null when they were not.
    QTcpSocket* connectToPeer(SOCKET s) {
        // The result is not checked: connecting does not finish at once, and success shows in the
        // notifications.
        connectTo(s, m_peer.port());
        QTcpSocket* client = m_peer.waitForClient();
        if (client == nullptr || !test::waitUntil([] { return countOf(FD_WRITE) == 1; }))
            return nullptr;
        return client;
    }

    // As a member it outlives TearDown(), so the sockets are closed before the peer goes.
    test::LoopbackPeer m_peer;
};

TEST_F(WinsockSockets, StartUpGivesVersionOneOneAndTheLargestDatagram) {
    EXPECT_EQ(m_data.wVersion, 0x0101);
    // 65535 less 20 bytes of IP header and 8 of UDP header.
    EXPECT_EQ(m_data.iMaxUdpDg, 65507);
    WSADATA data{};
    // The low byte is the major version, so 0x0001 asks for 1.0.
    EXPECT_EQ(WSAStartup(0x0001, &data), WSAVERNOTSUPPORTED);
}

TEST_F(WinsockSockets, AClosedHandleIsNoSocketAndIsNeverReused) {
    const SOCKET first = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    closesocket(first);
    const SOCKET second = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    m_sockets.push_back(second);
    // POSIX hands out the lowest free descriptor again, so a handle that was the bare descriptor
    // would come back here.
    EXPECT_NE(first, second);
    char byte = 0;
    EXPECT_EQ(send(first, &byte, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST_F(WinsockSockets, RefusedConnectWouldBlockThenNotifiesConnectWithTheError) {
    const SOCKET s = selectedStreamSocket();
    EXPECT_EQ(connectTo(s, test::unusedLoopbackPort()), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    ASSERT_TRUE(test::waitUntil([] { return !notifications().empty(); }));
    // Leaves time for a second notification, which the exact count below would catch.
    test::pumpFor(50);
    ASSERT_EQ(notifications().size(), 1u);
    EXPECT_EQ(notifications()[0].event, FD_CONNECT);
    EXPECT_EQ(notifications()[0].error, WSAECONNREFUSED);
    EXPECT_EQ(notifications()[0].wParam, static_cast<win32::WPARAM>(s));
}

TEST_F(WinsockSockets, ReadIsNotifiedAgainOnlyAfterARecvAndThePeerCloseLast) {
    const SOCKET s = selectedStreamSocket();
    QTcpSocket* client = connectToPeer(s);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(notifications()[0].event, FD_CONNECT);
    EXPECT_EQ(notifications()[0].error, 0);

    client->write("ab");
    ASSERT_TRUE(test::waitUntil([] { return countOf(FD_READ) == 1; }));
    client->write("cd");
    client->flush();
    // Nothing has been read since the first notification, so the arrival of "cd" must stay silent.
    test::pumpFor(100);
    EXPECT_EQ(countOf(FD_READ), 1);

    char buffer[16] = {};
    // Taking one byte of "abcd" leaves three, and that recv() brings the next notification.
    EXPECT_EQ(recv(s, buffer, 1, 0), 1);
    ASSERT_TRUE(test::waitUntil([] { return countOf(FD_READ) == 2; }));
    EXPECT_EQ(recv(s, buffer, sizeof buffer, 0), 3);
    EXPECT_EQ(QByteArray(buffer, 3), "bcd");

    client->disconnectFromHost();
    ASSERT_TRUE(test::waitUntil([] { return countOf(FD_CLOSE) == 1; }));
    EXPECT_EQ(notifications().back().error, 0);
    // The one writable notification came with the connect; none was added since.
    EXPECT_EQ(countOf(FD_WRITE), 1);
}

TEST_F(WinsockSockets, ReadableCountTellsWhatOneRecvTakesAndLeavesAResetForTheClose) {
    const SOCKET s = selectedStreamSocket();
    QTcpSocket* client = connectToPeer(s);
    ASSERT_NE(client, nullptr);

    // Starts at 99 so that a written 0 differs from a variable left alone.
    winsock::u_long waiting = 99;
    ASSERT_EQ(ioctlsocket(s, FIONREAD, &waiting), 0);
    EXPECT_EQ(waiting, 0u);
    client->write("abc");
    ASSERT_TRUE(client->flush());
    // flush() only hands the bytes to the system, so the count is polled until all three have
    // arrived.
    ASSERT_TRUE(
        test::waitUntil([&] { return ioctlsocket(s, FIONREAD, &waiting) == 0 && waiting == 3; }));
    char buffer[16] = {};
    EXPECT_EQ(recv(s, buffer, 1, 0), 1);
    ASSERT_EQ(ioctlsocket(s, FIONREAD, &waiting), 0);
    EXPECT_EQ(waiting, 2u);
    EXPECT_EQ(recv(s, buffer, sizeof buffer, 0), 2);

    test::resetOnClose(client);
    client->close();
    // Sleeps without running the event loop, so the reset has arrived but no close has been
    // notified. Asking for the count must then give 0 and leave the error for the notification
    // below.
    QThread::msleep(50);
    ASSERT_EQ(ioctlsocket(s, FIONREAD, &waiting), 0);
    EXPECT_EQ(waiting, 0u);
    ASSERT_TRUE(test::waitUntil([] { return countOf(FD_CLOSE) == 1; }));
    EXPECT_EQ(notifications().back().error, WSAECONNRESET);

    EXPECT_EQ(ioctlsocket(s, 0x8004667E, &waiting), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    // 1000 past a real handle is a number no open socket here has.
    EXPECT_EQ(ioctlsocket(s + 1000, FIONREAD, &waiting), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST_F(WinsockSockets, OptionsReachThePosixSocketAndUnknownOnesFail) {
    const SOCKET datagram = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    m_sockets.push_back(datagram);
    const int on = 1;
    ASSERT_EQ(setsockopt(datagram, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on),
                         sizeof on),
              0);
    int value = 0;
    int length = sizeof value;
    ASSERT_EQ(
        getsockopt(datagram, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<char*>(&value), &length),
        0);
    // Any nonzero value counts as on, since a system need not give back the 1 that was set.
    EXPECT_NE(value, 0);
    EXPECT_EQ(length, static_cast<int>(sizeof value));
    ASSERT_EQ(getsockopt(datagram, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&value), &length),
              0);
    EXPECT_EQ(value, SOCK_DGRAM);

    // One row for each way to fail: an unknown handle, a known option at the wrong level, and an
    // unknown option. Reading and setting must give the same error.
    const struct {
        SOCKET s;
        int level;
        int option;
        int error;
    } failures[] = {
        {datagram + 1000, SOL_SOCKET, SO_BROADCAST, WSAENOTSOCK},
        {datagram, IPPROTO_TCP, SO_BROADCAST, WSAENOPROTOOPT},
        {datagram, SOL_SOCKET, 0x0004, WSAENOPROTOOPT},
    };
    for (const auto& f : failures) {
        EXPECT_EQ(getsockopt(f.s, f.level, f.option, reinterpret_cast<char*>(&value), &length),
                  SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), f.error);
        EXPECT_EQ(setsockopt(f.s, f.level, f.option, reinterpret_cast<const char*>(&on), sizeof on),
                  SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), f.error);
    }
}

} // namespace
