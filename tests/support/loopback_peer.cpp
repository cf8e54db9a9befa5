#include "tests/support/loopback_peer.h"

#include "tests/support/wait.h"

#include <sys/socket.h>

namespace test {

LoopbackPeer::LoopbackPeer() {
    m_server.listen(QHostAddress(QHostAddress::LocalHost), 0);
}

QTcpSocket* LoopbackPeer::waitForClient(int timeoutMs) {
    if (!waitUntil([this] { return m_server.hasPendingConnections(); }, timeoutMs))
        return nullptr;
    return m_server.nextPendingConnection();
}

QByteArray LoopbackPeer::waitForBytes(QTcpSocket* client, int count, int timeoutMs) {
    waitUntil([&] { return client->bytesAvailable() >= count; }, timeoutMs);
    return client->readAll();
}

void resetOnClose(QTcpSocket* socket) {
    const linger immediate{1, 0};
    ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &immediate,
                 sizeof immediate);
}

quint16 unusedLoopbackPort() {
    QTcpServer server;
    server.listen(QHostAddress(QHostAddress::LocalHost), 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace test
