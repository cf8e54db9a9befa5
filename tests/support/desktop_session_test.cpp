// The desktop session's own set-up and teardown: a program that connects to the virtual display
// while the test asks the display for windows is served.
#include "tests/support/desktop_session.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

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

} // namespace
