/*
 * Covers start-up, error numbers, stream sockets and host lookups with a fixture of its own. Every
 * asynchronous result takes the same path: the library posts a message to the fixture's window,
 * the event loop delivers it, and the window procedure appends it to a global list. Tests
 * therefore act, wait until the list holds what they expect, and then look at its entries. Only
 * what runs inside such a wait can be delivered, so the order of acting and waiting matters.
 */
#include "platform/winsock/winsock.h"

#include "tests/support/loopback_peer.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

using namespace winsock;

// One delivered message, with its lParam already split into event and error.
struct Notification {
    win32::WPARAM wParam;
    int event;
    int error;
};

// Global because the window procedure is a plain function; it grows on the thread that runs the
// event loop, the same one that reads it.
std::vector<Notification> g_notifications;

// Both halves are masked to 16 bits, so a set top bit in lParam cannot turn the error negative.
// Event 1 with no error arrives as 0x00000001, and error 10054 in the upper half as 0x2746.
win32::LRESULT recordingProcedure(win32::HWND, UINT, win32::WPARAM wParam, win32::LPARAM lParam) {
    g_notifications.push_back(
        {wParam, static_cast<int>(lParam & 0xFFFF), static_cast<int>((lParam >> 16) & 0xFFFF)});
    return 0;
}

// A started socket library and a window that records every notification it receives.
class WinsockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Entries left by an earlier test would spoil the counts and the checks on entry 0.
        g_notifications.clear();
        ASSERT_EQ(WSAStartup(0x0101, &m_data), 0);
        m_window = win32::CreateWindowExA(0, "STATIC", "SOCKET_WINDOW", 0, 0, 0, 0, 0, nullptr,
                                          nullptr, nullptr, nullptr);
        win32::SetWindowLongA(m_window, win32::GWL_WNDPROC,
                              reinterpret_cast<win32::LONG_PTR>(&recordingProcedure));
    }
    // The library is ended last, since closing the sockets still needs it. The empty resolver
    // undoes what a lookup test has put in.
    void TearDown() override {
        for (SOCKET s : m_sockets)
            closesocket(s);
        win32::DestroyWindow(m_window);
        setResolverForTests({});
        WSACleanup();
    }

    // Gives a TCP socket that reports all four events to the window. It no longer blocks once
    // selected, so calls on it return at once and their outcome follows as a notification.
    SOCKET selectedStreamSocket() {
        const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        m_sockets.push_back(s);
        WSAAsyncSelect(s, m_window, kMessage, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE);
        return s;
    }

    // Port and address are both stored in network byte order, through htons() and inet_addr().
    static int connectTo(SOCKET s, quint16 port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.S_addr = inet_addr("127.0.0.1");
        return connect(s, reinterpret_cast<const winsock::sockaddr*>(&address), sizeof address);
    }

    // Counts over the whole test so far, so a count of 2 means one more since it was 1.
    static int countOf(int event) {
        int count = 0;
        for (const Notification& n : g_notifications)
            count += n.event == event ? 1 : 0;
        return count;
    }

    static constexpr UINT kMessage = 0xC100;
    WSADATA m_data{};
    win32::HWND m_window = nullptr;
    std::vector<SOCKET> m_sockets;
};

TEST_F(WinsockTest, StartUpGivesVersionOneOneAndTheLargestDatagram) {
    // SetUp() asked for 0x0101, version 1.1, and the library answered with the same.
    EXPECT_EQ(m_data.wVersion, 0x0101);
    EXPECT_EQ(m_data.iMaxUdpDg, 65507);
    WSADATA data{};
    // Version 1.0 is asked for here, with the major number in the low byte, and is refused.
    EXPECT_EQ(WSAStartup(0x0001, &data), WSAVERNOTSUPPORTED);
}

TEST_F(WinsockTest, ErrnoMapsToWinsockNumbers) {
    struct Case {
        int posix;
        int winsock;
    };
    // Each pair gives an errno constant, whose value depends on the system, and the fixed number
    // expected for it.
    const std::vector<Case> cases = {
        {ECONNREFUSED, 10061}, {ETIMEDOUT, 10060},    {ECONNRESET, 10054}, {EWOULDBLOCK, 10035},
        {EADDRINUSE, 10048},   {EHOSTUNREACH, 10065}, {ENOTSOCK, 10038},   {EPIPE, 10058},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorFromErrno(c.posix), c.winsock) << std::strerror(c.posix);
}

TEST_F(WinsockTest, AClosedHandleIsNoSocketAndIsNeverReused) {
    const SOCKET first = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // Closed by hand and never listed, so TearDown() does not close it a second time.
    closesocket(first);
    const SOCKET second = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    m_sockets.push_back(second);
    EXPECT_NE(first, second);
    char byte = 0;
    // The old handle fails even though another socket has been opened since; it must not reach
    // that one.
    EXPECT_EQ(send(first, &byte, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST_F(WinsockTest, RefusedConnectWouldBlockThenNotifiesConnectWithTheError) {
    const SOCKET s = selectedStreamSocket();
    // Nothing listens on this port, but the refusal is not known yet, so the call itself only says
    // that it would block.
    EXPECT_EQ(connectTo(s, test::unusedLoopbackPort()), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    ASSERT_TRUE(test::waitUntil([] { return !g_notifications.empty(); }));
    // The wait ends at the first notification; the extra time would let a wrongly sent second one
    // arrive.
    test::pumpFor(50);
    ASSERT_EQ(g_notifications.size(), 1u);
    EXPECT_EQ(g_notifications[0].event, FD_CONNECT);
    EXPECT_EQ(g_notifications[0].error, WSAECONNREFUSED);
    // The window learns from wParam which socket the message is about.
    EXPECT_EQ(g_notifications[0].wParam, static_cast<win32::WPARAM>(s));
}

TEST_F(WinsockTest, ReadIsNotifiedAgainOnlyAfterARecvAndThePeerCloseLast) {
    // Local to the test, so it goes before TearDown() closes the socket.
    test::LoopbackPeer peer;
    const SOCKET s = selectedStreamSocket();
    connectTo(s, peer.port());
    QTcpSocket* client = peer.waitForClient();
    ASSERT_NE(client, nullptr);
    // Becoming writable is the last step of connecting; waiting for it keeps later counts free of
    // connect messages.
    ASSERT_TRUE(test::waitUntil([] { return countOf(FD_WRITE) == 1; }));
    EXPECT_EQ(g_notifications[0].event, FD_CONNECT);
    EXPECT_EQ(g_notifications[0].error, 0);

    client->write("ab");
    ASSERT_TRUE(test::waitUntil([] { return countOf(FD_READ) == 1; }));
    // Sent while "ab" is still unread, so the count must stay at 1 through the pump below.
    client->write("cd");
    client->flush();
    test::pumpFor(100);
    EXPECT_EQ(countOf(FD_READ), 1);

    char buffer[16] = {};
    // Reads only the 'a'. Data is left over, so the read event is notified again without the peer
    // sending more.
    EXPECT_EQ(recv(s, buffer, 1, 0), 1);
    ASSERT_TRUE(test::waitUntil([] { return countOf(FD_READ) == 2; }));
    // The 'b' left from the first write and the "cd" of the second come out together, as a stream
    // keeps no borders between writes.
    EXPECT_EQ(recv(s, buffer, sizeof buffer, 0), 3);
    EXPECT_EQ(QByteArray(buffer, 3), "bcd");

    client->disconnectFromHost();
    ASSERT_TRUE(test::waitUntil([] { return countOf(FD_CLOSE) == 1; }));
    // An orderly close carries no error and comes after every read event.
    EXPECT_EQ(g_notifications.back().error, 0);
    EXPECT_EQ(countOf(FD_WRITE), 1);
}

TEST_F(WinsockTest, LookupWritesTheHostRecordIntoTheCallersBuffer) {
    // Answers in place of the system, so the expected name and addresses do not depend on the
    // machine's network.
    setResolverForTests([](const QByteArray& name) {
        HostLookup found;
        if (name != "waga") {
            found.error = WSAHOST_NOT_FOUND;
            return found;
        }
        found.officialName = "waga.laboratorium";
        found.addresses = {inet_addr("127.0.0.1"), inet_addr("127.0.0.2")};
        return found;
    });
    // Filled after the call has returned, so both arrays have to stay in scope until the wait is
    // over.
    alignas(hostent) char good[MAXGETHOSTSTRUCT];
    alignas(hostent) char bad[MAXGETHOSTSTRUCT];
    const HANDLE goodHandle = WSAAsyncGetHostByName(m_window, kMessage, "waga", good, sizeof good);
    const HANDLE badHandle = WSAAsyncGetHostByName(m_window, kMessage, "brak", bad, sizeof bad);
    ASSERT_NE(goodHandle, nullptr);
    // The lookups run side by side, and only distinct handles let their results be told apart.
    ASSERT_NE(badHandle, goodHandle);
    ASSERT_TRUE(test::waitUntil([] { return g_notifications.size() == 2; }));
    for (const Notification& n : g_notifications) {
        // For a lookup wParam is the handle returned by the call, not a socket. The failed one has
        // no record to check.
        if (n.wParam == reinterpret_cast<win32::WPARAM>(badHandle)) {
            EXPECT_EQ(n.error, WSAHOST_NOT_FOUND);
            continue;
        }
        EXPECT_EQ(n.error, 0);
        const auto* record = reinterpret_cast<const hostent*>(good);
        EXPECT_STREQ(record->h_name, "waga.laboratorium");
        // Four bytes is the length of one IPv4 address.
        EXPECT_EQ(record->h_length, 4);
        winsock::u_long first = 0;
        std::memcpy(&first, record->h_addr_list[0], sizeof first);
        EXPECT_EQ(first, inet_addr("127.0.0.1"));
        EXPECT_NE(record->h_addr_list[1], nullptr);
        // Two addresses were given, so the third entry is the null that ends the list.
        EXPECT_EQ(record->h_addr_list[2], nullptr);
    }
}

TEST_F(WinsockTest, LocalhostResolvesThroughTheSystem) {
    alignas(hostent) char buffer[MAXGETHOSTSTRUCT];
    // With no resolver put in, this goes through the system's own lookup, so the official name is
    // only checked for not being empty.
    ASSERT_NE(WSAAsyncGetHostByName(m_window, kMessage, "localhost", buffer, sizeof buffer),
              nullptr);
    ASSERT_TRUE(test::waitUntil([] { return !g_notifications.empty(); }));
    ASSERT_EQ(g_notifications[0].error, 0);
    const auto* record = reinterpret_cast<const hostent*>(buffer);
    winsock::u_long first = 0;
    std::memcpy(&first, record->h_addr_list[0], sizeof first);
    EXPECT_EQ(first, inet_addr("127.0.0.1"));
    EXPECT_GT(std::strlen(record->h_name), 0u);
}

TEST_F(WinsockTest, ACompletionForADestroyedWindowIsNeitherWrittenNorPosted) {
    setResolverForTests([](const QByteArray&) {
        HostLookup found;
        found.officialName = "waga";
        found.addresses = {inet_addr("127.0.0.1")};
        return found;
    });
    // A second window, so that it can be destroyed while the fixture's own stays for TearDown().
    win32::HWND other =
        win32::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    char buffer[MAXGETHOSTSTRUCT];
    // Every byte is set to a known value, so an untouched buffer can be recognised.
    std::memset(buffer, 0x5A, sizeof buffer);
    ASSERT_NE(WSAAsyncGetHostByName(other, kMessage, "waga", buffer, sizeof buffer), nullptr);
    win32::DestroyWindow(other);
    // The lookup was started before the window went; this leaves it 200 ms to complete and be
    // dropped.
    test::pumpFor(200);
    EXPECT_EQ(buffer[0], 0x5A);
    EXPECT_TRUE(g_notifications.empty());
}

TEST_F(WinsockTest, DottedAddressesParseAndPrint) {
    // htons(1) is 1 only on a big-endian machine, which picks the number that the same four bytes
    // make there.
    EXPECT_EQ(inet_addr("127.0.0.1"), htons(1) == 1 ? 0x7F000001u : 0x0100007Fu);
    // A name is not looked up here; whatever is no dotted address gives INADDR_NONE.
    EXPECT_EQ(inet_addr("waga"), INADDR_NONE);
    EXPECT_STREQ(inet_ntoa(in_addr{inet_addr("10.1.2.3")}), "10.1.2.3");
}

} // namespace
