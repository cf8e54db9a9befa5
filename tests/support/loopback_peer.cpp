/*
 * Plays the server side of a TCP connection for a test; a client that never came travels on as
 * null, which the reading and resetting calls report as a test failure.
 */
#include "tests/support/loopback_peer.h"

#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

namespace test {

LoopbackPeer::LoopbackPeer() {
    if (!m_server.listen(QHostAddress(QHostAddress::LocalHost), 0))
        ADD_FAILURE() << "the loopback peer does not listen: "
                      << m_server.errorString().toStdString();
}

QTcpSocket* LoopbackPeer::waitForClient(int timeoutMs) {
    if (!waitUntil([this] { return m_server.hasPendingConnections(); }, timeoutMs))
        return nullptr;
    return m_server.nextPendingConnection();
}

QByteArray LoopbackPeer::waitForBytes(QTcpSocket* client, int count, int timeoutMs) {
    if (client == nullptr) {
        ADD_FAILURE() << "no client connected to the loopback peer to read from";
        return {};
    }
    // A timeout is not reported here: the caller then gets the bytes that came so far, and
    // otherwise may get more than count.
    waitUntil([&] { return client->bytesAvailable() >= count; }, timeoutMs);
    return client->readAll();
}

void resetOnClose(QTcpSocket* socket) {
    if (socket == nullptr) {
        ADD_FAILURE() << "no client connected to the loopback peer to reset";
        return;
    }
    // Linger switched on with zero seconds makes close drop unsent data and send RST.
    const linger immediate{1, 0};
    ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &immediate,
                 sizeof immediate);
}

quint16 unusedLoopbackPort() {
    QTcpServer server;
    server.listen(QHostAddress(QHostAddress::LocalHost), 0);
    // Read before close(), after which serverPort() gives 0.
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace test
