#pragma once
// A TCP peer on the loopback interface for socket tests: it listens on an ephemeral port of
// 127.0.0.1 and hands out the connections it accepts.
#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>

namespace test {

class LoopbackPeer {
public:
    LoopbackPeer();

    quint16 port() const { return m_server.serverPort(); }
    // Pumps until a client has connected and gives its socket (owned by the peer); null when
    // none came within the time.
    QTcpSocket* waitForClient(int timeoutMs = 5000);
    // Pumps until the client's socket holds at least the count of bytes and takes them; a null
    // client (one that never came) is a test failure and gives nothing.
    QByteArray waitForBytes(QTcpSocket* client, int count, int timeoutMs = 5000);

private:
    QTcpServer m_server;
};

// Makes the next close of the socket reset the connection instead of ending it in order; a null
// socket is a test failure.
void resetOnClose(QTcpSocket* socket);

// A loopback port that nobody listens on: bound once, then released.
quint16 unusedLoopbackPort();

} // namespace test
