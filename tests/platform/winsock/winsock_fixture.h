/*
 * Starts the library before each test, gives it a window that records notifications, and clears
 * everything up afterwards. A test makes a socket tied to that window, acts on it and lets the
 * event loop run; the window procedure then splits each message and adds it to one static list.
 * Tests read the list directly or count one event in it.
 */
#pragma once
// A started socket library and a hidden window that records every notification it receives.
#include "platform/winsock/winsock.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <vector>

namespace test {

// The wParam is the socket's handle, or the lookup's handle when a host lookup has finished.
struct Notification {
    win32::WPARAM wParam;
    int event;
    int error;
};

class WinsockFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is static and still holds what the previous test received.
        notifications().clear();
        ASSERT_EQ(winsock::WSAStartup(0x0101, &m_data), 0);
        m_window = win32::CreateWindowExA(0, "STATIC", "SOCKET_WINDOW", 0, 0, 0, 0, 0, nullptr,
                                          nullptr, nullptr, nullptr);
        win32::SetWindowLongA(m_window, win32::GWL_WNDPROC,
                              reinterpret_cast<win32::LONG_PTR>(&recordingProcedure));
    }
    // Sockets and window go while the library is still started. The resolver is reset so that it
    // cannot answer lookups in a later test.
    void TearDown() override {
        for (winsock::SOCKET s : m_sockets)
            winsock::closesocket(s);
        win32::DestroyWindow(m_window);
        winsock::setResolverForTests({});
        winsock::WSACleanup();
    }

    // Static because the window procedure has no fixture object to write to; the list is made on
    // first use.
    static std::vector<Notification>& notifications() {
        static std::vector<Notification> received;
        return received;
    }

    static int countOf(int event) {
        int count = 0;
        for (const Notification& n : notifications())
            count += n.event == event ? 1 : 0;
        return count;
    }

    // Selecting events also makes the socket non-blocking, so a later connect returns at once. The
    // socket is listed first, so it gets closed whatever follows.
    winsock::SOCKET selectedStreamSocket() {
        const winsock::SOCKET s =
            winsock::socket(winsock::AF_INET, winsock::SOCK_STREAM, winsock::IPPROTO_TCP);
        m_sockets.push_back(s);
        winsock::WSAAsyncSelect(s, m_window, kMessage,
                                winsock::FD_READ | winsock::FD_WRITE | winsock::FD_CONNECT |
                                    winsock::FD_CLOSE);
        return s;
    }

    // Returns the result of connect() itself: SOCKET_ERROR is usual here, with the outcome
    // notified later.
    static int connectTo(winsock::SOCKET s, quint16 port) {
        winsock::sockaddr_in address{};
        address.sin_family = winsock::AF_INET;
        address.sin_port = winsock::htons(port);
        address.sin_addr.S_addr = winsock::inet_addr("127.0.0.1");
        return winsock::connect(s, reinterpret_cast<const winsock::sockaddr*>(&address),
                                sizeof address);
    }

    static constexpr win32::UINT kMessage = 0xC100;
    winsock::WSADATA m_data{};
    win32::HWND m_window = nullptr;
    std::vector<winsock::SOCKET> m_sockets;

private:
    static win32::LRESULT recordingProcedure(win32::HWND, win32::UINT, win32::WPARAM wParam,
                                             win32::LPARAM lParam) {
        // The event is in the low 16 bits and the error in the high 16: 0x274D0010 gives event
        // 0x10 and error 10061.
        notifications().push_back(
            {wParam, static_cast<int>(lParam & 0xFFFF), static_cast<int>((lParam >> 16) & 0xFFFF)});
        return 0;
    }
};

} // namespace test
