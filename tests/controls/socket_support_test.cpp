/*
 * Checks the message window that socket notifications pass through on their way to CSocket
 * objects, along with the error texts and number conversions beside it. Registering the first
 * handle brings the window into being and unregistering the last one ends it. Notifications are
 * posted with the socket handle and a packed event and error, and are handled only once the test
 * pumps events, so a test can unregister or destroy the object in between. Those that no longer
 * have an object must disappear without raising an error.
 */
#include "controls/socket_support.h"

#include "controls/csocket.h"
#include "platform/core/runtime_error.h"
#include "platform/winsock/winsock.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using namespace MSocketSupport;
using portlynx::CSocket;

// The error goes in the high 16 bits and the event in the low 16: FD_CONNECT (0x10) with 10061
// (0x274D) gives 0x274D0010.
win32::LPARAM notification(int event, int error) {
    return static_cast<win32::LPARAM>((error << 16) | event);
}

// A socket object with a registered socket of its own, recording its errors.
struct RegisteredSocket {
    RegisteredSocket() {
        handle = winsock::socket(winsock::AF_INET, winsock::SOCK_STREAM, winsock::IPPROTO_TCP);
        // The handler captures this, so a RegisteredSocket has to stay where it was constructed.
        object->OnError = [this](std::int16_t number, QString& description, std::int32_t,
                                 const QString&, const QString&, std::int32_t, bool&) {
            errors.push_back({number, description});
        };
    }
    // The handle was created here and not by the object, so it is closed here; tests unregister it
    // first.
    ~RegisteredSocket() { winsock::closesocket(handle); }

    std::unique_ptr<CSocket> object = std::make_unique<CSocket>();
    winsock::SOCKET handle = winsock::INVALID_SOCKET;
    std::vector<std::pair<int, QString>> errors;
};

TEST(SocketSupport, ErrorTextsCoverFortyFourNumbersAndTheRestAreUnknown) {
    int known = 0;
    for (int number = 10000; number <= 11010; ++number)
        known += GetErrorDescription(number) != "Unknown error." ? 1 : 0;
    EXPECT_EQ(known, 44);
    EXPECT_EQ(GetErrorDescription(10059), "Unknown error.");
    EXPECT_EQ(GetErrorDescription(10061), "Connection refused.");
    EXPECT_EQ(GetErrorDescription(11004), "Valid name, no data record of requested type.");
    EXPECT_EQ(GetErrorDescription(0), "Unknown error.");
}

TEST(SocketSupport, PortNumbersConvertAsUnsignedSixteenBits) {
    EXPECT_EQ(UnsignedToInteger(65535), -1);
    EXPECT_EQ(UnsignedToInteger(4001), 4001);
    EXPECT_EQ(IntegerToUnsigned(-1), 65535);
    // Only 0 to 65535 converts. The negative result for 65535 is its 16-bit pattern read as
    // signed, but a negative input is an overflow.
    for (const std::int32_t tooLarge : {65536, 70000, -1}) {
        try {
            UnsignedToInteger(tooLarge);
            ADD_FAILURE() << tooLarge << " converted";
        } catch (const rt::RuntimeError& error) {
            EXPECT_EQ(error.number(), rt::kOverflow);
        }
    }
    EXPECT_EQ(LoWord(static_cast<std::int32_t>(0xFFFF0010)), 16);
    // The high word comes back unsigned, as 65535 and not -1.
    EXPECT_EQ(HiWord(static_cast<std::int32_t>(0xFFFF0010)), 65535);
}

TEST(SocketSupport, MessagesAreRegisteredUnderTheLibraryName) {
    CSocket started;
    // RegisterWindowMessageA gives the same number for the same string, so asking again here
    // proves which name was used.
    EXPECT_EQ(WinsockMessage(), win32::RegisterWindowMessageA("Portlynx2.1.WinsockMessage"));
    EXPECT_EQ(ResolveMessage(), win32::RegisterWindowMessageA("Portlynx2.1.ResolveMessage"));
}

TEST(SocketSupport, TheWindowLivesExactlyWhileASocketIsRegistered) {
    RegisteredSocket first;
    RegisteredSocket second;
    // Creating sockets and objects is not enough to bring up the window; registration does that.
    EXPECT_EQ(WinsockMessageWindow(), nullptr);
    ASSERT_TRUE(RegisterSocket(first.handle, first.object.get()));
    const win32::HWND window = WinsockMessageWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(win32::GetWindowLongA(window, win32::GWL_WNDPROC),
              reinterpret_cast<win32::LONG_PTR>(&WindowProc));
    ASSERT_TRUE(RegisterSocket(second.handle, second.object.get()));
    // The duplicate is refused and not counted, which is why a single UnregisterSocket for this
    // handle ends the window below.
    EXPECT_FALSE(RegisterSocket(second.handle, second.object.get()));

    EXPECT_TRUE(UnregisterSocket(first.handle));
    EXPECT_EQ(WinsockMessageWindow(), window);
    EXPECT_TRUE(win32::IsWindow(window));
    EXPECT_TRUE(UnregisterSocket(second.handle));
    EXPECT_EQ(WinsockMessageWindow(), nullptr);
    EXPECT_FALSE(win32::IsWindow(window));
    EXPECT_FALSE(UnregisterSocket(second.handle));
}

TEST(SocketSupport, ANotificationReachesItsObjectWithEventAndErrorSplit) {
    RegisteredSocket socket;
    ASSERT_TRUE(RegisterSocket(socket.handle, socket.object.get()));
    win32::PostMessageA(WinsockMessageWindow(), WinsockMessage(), socket.handle,
                        notification(winsock::FD_CONNECT, 10061));
    ASSERT_TRUE(test::waitUntil([&] { return !socket.errors.empty(); }));
    EXPECT_EQ(socket.errors[0], std::make_pair(10061, QString("Connection refused.")));
    EXPECT_EQ(socket.object->State(), 9);
    UnregisterSocket(socket.handle);
}

TEST(SocketSupport, ANotificationForAnUnregisteredSocketIsDropped) {
    // This second registration keeps the window alive after the other socket is removed, so the
    // posted message still has a window to arrive at.
    RegisteredSocket kept;
    RegisteredSocket gone;
    ASSERT_TRUE(RegisterSocket(kept.handle, kept.object.get()));
    ASSERT_TRUE(RegisterSocket(gone.handle, gone.object.get()));
    win32::PostMessageA(WinsockMessageWindow(), WinsockMessage(), gone.handle,
                        notification(winsock::FD_CLOSE, 10054));
    UnregisterSocket(gone.handle);
    // Calls the procedure directly with a handle that was not registered; it is ignored and the
    // result is 0.
    EXPECT_EQ(WindowProc(WinsockMessageWindow(), WinsockMessage(), 999999,
                         notification(winsock::FD_CONNECT, 10061)),
              0);
    test::pumpFor(50);
    EXPECT_TRUE(gone.errors.empty());
    EXPECT_TRUE(kept.errors.empty());

    // The same holds when the object itself has ended before its notification arrives.
    ASSERT_TRUE(RegisterSocket(gone.handle, gone.object.get()));
    win32::PostMessageA(WinsockMessageWindow(), WinsockMessage(), gone.handle,
                        notification(winsock::FD_CLOSE, 10054));
    gone.object.reset();
    test::pumpFor(50);
    EXPECT_TRUE(gone.errors.empty());
    UnregisterSocket(gone.handle);
    UnregisterSocket(kept.handle);
}

TEST(SocketSupport, ALookupCompletionForAnEndedObjectIsDroppedSafely) {
    std::atomic<bool> release{false};
    // The lookup is held back until release is set, so its completion cannot arrive before the
    // asking object has been destroyed. The order of reset, release and pumping below depends on
    // this.
    winsock::setResolverForTests([&release](const QByteArray&) {
        while (!release)
            std::this_thread::yield();
        winsock::HostLookup found;
        found.officialName = "waga";
        found.addresses = {winsock::inet_addr("127.0.0.1")};
        return found;
    });
    RegisteredSocket kept;
    ASSERT_TRUE(RegisterSocket(kept.handle, kept.object.get()));
    auto asking = std::make_unique<CSocket>();
    ASSERT_NE(ResolveHost("waga", asking.get()), 0);
    asking.reset();
    release = true;
    test::pumpFor(200);
    EXPECT_TRUE(kept.errors.empty());
    UnregisterSocket(kept.handle);
    // The resolver refers to a local variable, so it must be removed before the test returns.
    winsock::setResolverForTests({});
}

} // namespace
