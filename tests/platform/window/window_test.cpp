/*
 * Exercises window creation, message registration and the message queue behind a Win32-style
 * interface. Most tests create a window, replace its procedure with one that records, post
 * messages and then let the event loop run. Nothing is recorded until that loop runs, so a test
 * can act between posting and delivery. The record and the replaced procedure are globals shared
 * by the tests.
 */
#include "platform/window/window.h"

#include "platform/core/last_error.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using namespace win32;

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Outlives a single test, so the fixture empties it before each one.
std::vector<Received> g_received;
// Has to hold the replaced procedure before the event loop delivers anything, since the recording
// procedure calls through it.
WNDPROC g_previous = nullptr;

// A window procedure is a plain function pointer with no object behind it, which is why it records
// into a global. It then passes the message on, so the window still behaves as before.
LRESULT recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_received.push_back({window, message, wParam, lParam});
    return CallWindowProcA(g_previous, window, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { g_received.clear(); }
};

TEST_F(WindowTest, RegisteredNamesGiveOneNumberPerNameForTheWholeProcess) {
    const UINT first = RegisterWindowMessageA("Portlynx2.1.WinsockMessage");
    const UINT second = RegisterWindowMessageA("Portlynx2.1.ResolveMessage");
    // Win32 gives registered messages the numbers from 0xC000 to 0xFFFF.
    EXPECT_GE(first, 0xC000u);
    EXPECT_NE(first, second);
    EXPECT_EQ(RegisterWindowMessageA("Portlynx2.1.WinsockMessage"), first);
    // Names match whatever their letter case, and an empty name gets 0 in place of a number.
    EXPECT_EQ(RegisterWindowMessageA("portlynx2.1.winsockmessage"), first);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
}

TEST_F(WindowTest, PostedMessagesReachTheReplacedProcedureInPostingOrder) {
    HWND window = CreateWindowExA(0, "STATIC", "SOCKET_WINDOW", 0, 0, 0, 0, 0, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    g_previous = reinterpret_cast<WNDPROC>(
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&recordingProcedure)));
    ASSERT_NE(g_previous, nullptr);

    // The values differ by message, such as 3 and -3 for the fourth, so a swap in order shows; the
    // negative ones check that the sign survives.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(PostMessageA(window, 0xC123, static_cast<WPARAM>(i), -i), TRUE);
    EXPECT_TRUE(g_received.empty()) << "delivery waits for the event loop";
    ASSERT_TRUE(test::waitUntil([] { return g_received.size() == 5; }));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g_received[i].window, window);
        EXPECT_EQ(g_received[i].message, 0xC123u);
        EXPECT_EQ(g_received[i].wParam, static_cast<WPARAM>(i));
        EXPECT_EQ(g_received[i].lParam, -i);
    }

    const auto restored = SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
    // SetWindowLongA returns the value it replaces, here the recording procedure.
    EXPECT_EQ(restored, reinterpret_cast<LONG_PTR>(&recordingProcedure));
    EXPECT_EQ(DestroyWindow(window), TRUE);
}

TEST_F(WindowTest, AMessageForAWindowDestroyedBeforeDeliveryIsDropped) {
    HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    g_previous = reinterpret_cast<WNDPROC>(
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&recordingProcedure)));
    // Posted while the window exists and destroyed before the loop runs, so the message is still
    // waiting when its window goes.
    PostMessageA(window, 0xC001, 1, 2);
    DestroyWindow(window);
    test::pumpFor(50);
    EXPECT_TRUE(g_received.empty());
    EXPECT_EQ(IsWindow(window), FALSE);
    // The old handle stays invalid: posting to it and destroying it again both fail.
    EXPECT_EQ(PostMessageA(window, 0xC001, 1, 2), FALSE);
    EXPECT_EQ(GetLastError(), 1400u);
    EXPECT_EQ(DestroyWindow(window), FALSE);
}

TEST_F(WindowTest, MessagesPostedFromAnotherThreadArriveOnTheWindowThread) {
    HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    g_previous = reinterpret_cast<WNDPROC>(
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&recordingProcedure)));
    std::thread poster([window] { PostMessageA(window, 0xC002, 7, 8); });
    // Joined before the wait, so the message is already queued when this thread's loop starts to
    // deliver.
    poster.join();
    ASSERT_TRUE(test::waitUntil([] { return g_received.size() == 1; }));
    EXPECT_EQ(g_received[0].wParam, 7u);
    DestroyWindow(window);
}

TEST_F(WindowTest, OnlyTheStaticClassCanBeCreated) {
    EXPECT_EQ(CreateWindowExA(0, "BUTTON", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), 1407u);
}

} // namespace
