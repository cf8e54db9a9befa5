/*
 * Checks asynchronous host lookups and the conversion of dotted addresses. A lookup returns a
 * handle at once; later the host record stands in the caller's buffer and a notification carrying
 * that handle reaches the window. Two tests put in a resolver of their own to fix the answers, and
 * the fixture takes it out again afterwards.
 */
#include "platform/winsock/winsock.h"

#include "tests/platform/winsock/winsock_fixture.h"
#include "tests/support/wait.h"

#include <cstring>

namespace {

using namespace winsock;
using WinsockLookup = test::WinsockFixture;
using test::Notification;

TEST_F(WinsockLookup, LookupWritesTheHostRecordIntoTheCallersBuffer) {
    // Knows one name only, so one lookup succeeds and the other fails.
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
    // The buffers must live until the notifications arrive, and are aligned because the record is
    // read in place through a cast.
    alignas(hostent) char good[MAXGETHOSTSTRUCT];
    alignas(hostent) char bad[MAXGETHOSTSTRUCT];
    const HANDLE goodHandle = WSAAsyncGetHostByName(m_window, kMessage, "waga", good, sizeof good);
    const HANDLE badHandle = WSAAsyncGetHostByName(m_window, kMessage, "brak", bad, sizeof bad);
    ASSERT_NE(goodHandle, nullptr);
    ASSERT_NE(badHandle, goodHandle);
    ASSERT_TRUE(test::waitUntil([] { return notifications().size() == 2; }));
    for (const Notification& n : notifications()) {
        // The two lookups may finish in either order, so each notification is matched by its
        // handle.
        if (n.wParam == reinterpret_cast<win32::WPARAM>(badHandle)) {
            EXPECT_EQ(n.error, WSAHOST_NOT_FOUND);
            continue;
        }
        EXPECT_EQ(n.error, 0);
        const auto* record = reinterpret_cast<const hostent*>(good);
        EXPECT_STREQ(record->h_name, "waga.laboratorium");
        EXPECT_EQ(record->h_length, 4);
        winsock::u_long first = 0;
        // The list holds plain char pointers, so the address is copied out rather than read
        // through a cast.
        std::memcpy(&first, record->h_addr_list[0], sizeof first);
        EXPECT_EQ(first, inet_addr("127.0.0.1"));
        EXPECT_NE(record->h_addr_list[1], nullptr);
        // A null pointer ends the list: two addresses fill entries 0 and 1.
        EXPECT_EQ(record->h_addr_list[2], nullptr);
    }
}

TEST_F(WinsockLookup, LocalhostResolvesThroughTheSystem) {
    alignas(hostent) char buffer[MAXGETHOSTSTRUCT];
    // No resolver is set here, so the answer comes from the machine itself.
    ASSERT_NE(WSAAsyncGetHostByName(m_window, kMessage, "localhost", buffer, sizeof buffer),
              nullptr);
    ASSERT_TRUE(test::waitUntil([] { return !notifications().empty(); }));
    ASSERT_EQ(notifications()[0].error, 0);
    const auto* record = reinterpret_cast<const hostent*>(buffer);
    winsock::u_long first = 0;
    std::memcpy(&first, record->h_addr_list[0], sizeof first);
    EXPECT_EQ(first, inet_addr("127.0.0.1"));
    EXPECT_GT(std::strlen(record->h_name), 0u);
}

TEST_F(WinsockLookup, ACompletionForADestroyedWindowIsNeitherWrittenNorPosted) {
    setResolverForTests([](const QByteArray&) {
        HostLookup found;
        found.officialName = "waga";
        found.addresses = {inet_addr("127.0.0.1")};
        return found;
    });
    win32::HWND other =
        win32::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    char buffer[MAXGETHOSTSTRUCT];
    // The pattern makes a write to the buffer visible, since a host record would overwrite the
    // first byte.
    std::memset(buffer, 0x5A, sizeof buffer);
    ASSERT_NE(WSAAsyncGetHostByName(other, kMessage, "waga", buffer, sizeof buffer), nullptr);
    // Destroyed before the event loop has run, so the completion finds its window gone.
    win32::DestroyWindow(other);
    // Gives the lookup time to finish; without it the unchanged buffer would prove nothing.
    test::pumpFor(200);
    EXPECT_EQ(buffer[0], 0x5A);
    EXPECT_TRUE(notifications().empty());
}

TEST_F(WinsockLookup, DottedAddressesParseAndPrint) {
    // The address is in network byte order. Its bytes 127, 0, 0, 1 read as 0x7F000001 where
    // htons() changes nothing, and as 0x0100007F on a little-endian machine.
    EXPECT_EQ(inet_addr("127.0.0.1"), htons(1) == 1 ? 0x7F000001u : 0x0100007Fu);
    EXPECT_EQ(inet_addr("waga"), INADDR_NONE);
    EXPECT_STREQ(inet_ntoa(in_addr{inet_addr("10.1.2.3")}), "10.1.2.3");
}

} // namespace
