/*
 * Runs CSocket against real loopback sockets and checks its events, state numbers, handle and
 * received bytes. A RecordingSocket turns each event into a line of text and notes the state seen
 * at that moment, so tests compare whole sequences instead of single flags. Connect, lookup and
 * close finish only while the event loop runs; tests therefore check the immediate state first,
 * then wait for a log entry or a state change. Names go to a small fake resolver, except in the
 * test that puts the system's back.
 */
#include "controls/csocket.h"

#include "controls/socket_support.h"
#include "platform/winsock/winsock.h"
#include "tests/support/loopback_peer.h"
#include "tests/support/wait.h"

#include <QUdpSocket>

#include <gtest/gtest.h>

namespace {

using portlynx::CSocket;

// A socket object that writes every event it raises, with the state it saw, into a log.
class RecordingSocket {
public:
    // The handlers capture this, so a recorder must stay where it was built: copying or moving it
    // would leave them writing to the old object.
    RecordingSocket() {
        socket.OnConnect = [this] { note("connect"); };
        socket.OnClose = [this] { note("close"); };
        socket.OnDataArrival = [this](std::int32_t total) {
            note(QStringLiteral("data %1").arg(total));
        };
        socket.OnSendProgress = [this](std::int32_t sent, std::int32_t remaining) {
            note(QStringLiteral("progress %1 %2").arg(sent).arg(remaining));
        };
        socket.OnSendComplete = [this] { note("sent"); };
        socket.OnConnectionRequest = [this](std::int32_t requestID) {
            lastRequest = requestID;
            note("request");
        };
        socket.OnError = [this](std::int16_t number, QString& description, std::int32_t scode,
                                const QString& source, const QString&, std::int32_t, bool&) {
            // A refused connect gives "error 10061 Connection refused. 0 []"; the empty brackets
            // show that the source was empty.
            note(QStringLiteral("error %1 %2 %3 [%4]")
                     .arg(number)
                     .arg(description)
                     .arg(scode)
                     .arg(source));
        };
    }

    // Matches a whole entry, and one already in the log counts at once. An entry that can occur
    // twice needs the log cleared before the second wait.
    bool waitFor(const QString& entry, int timeoutMs = 5000) {
        return test::waitUntil([&] { return log.contains(entry); }, timeoutMs);
    }

    void note(const QString& what) {
        log << what;
        // Read inside the handler, so it is the state the event's receiver would see. Both lists
        // grow together: states[i] belongs to log[i].
        states << socket.State();
    }

    CSocket socket;
    QStringList log;
    QList<std::int32_t> states;
    std::int32_t lastRequest = -1;
};

// A resolver that knows one laboratory name; every other name does not exist.
winsock::HostLookup laboratoryNames(const QByteArray& name) {
    winsock::HostLookup found;
    if (name != "waga") {
        found.error = winsock::WSAHOST_NOT_FOUND;
        return found;
    }
    // Differs from the name asked for, so a test can tell that RemoteHost was replaced by the
    // lookup's answer.
    found.officialName = "waga.laboratorium";
    found.addresses = {winsock::inet_addr("127.0.0.1")};
    return found;
}

class CSocketTest : public ::testing::Test {
protected:
    void SetUp() override { winsock::setResolverForTests(&laboratoryNames); }
    // The resolver is set outside the fixture object, so it is taken out again or it would answer
    // in later tests too.
    void TearDown() override { winsock::setResolverForTests({}); }

    // Connects the recorder's socket to the peer and gives the peer's side.
    QTcpSocket* connectToPeer(RecordingSocket& recorder) {
        // Both ends are awaited, since the peer may have its client before the host has raised its
        // connect event. The log is then emptied, so tests see only what follows the connection.
        // Null means one side timed out, and callers must check for it.
        recorder.socket.Connect("127.0.0.1", m_peer.port());
        QTcpSocket* client = m_peer.waitForClient();
        if (client == nullptr || !recorder.waitFor("connect"))
            return nullptr;
        recorder.log.clear();
        recorder.states.clear();
        return client;
    }

    test::LoopbackPeer m_peer;
};

TEST_F(CSocketTest, ARefusedConnectEndsInTheErrorStateWithItsText) {
    RecordingSocket recorder;
    recorder.socket.Connect("127.0.0.1", test::unusedLoopbackPort());
    // No event loop has run since Connect, so the attempt is still pending and the refusal can't
    // have been reported.
    EXPECT_EQ(recorder.socket.State(), 6);
    ASSERT_TRUE(recorder.waitFor("error 10061 Connection refused. 0 []"));
    // The single entry shows that the state was already 9 when the error was raised, and that no
    // other event came with it.
    EXPECT_EQ(recorder.states, QList<std::int32_t>{9});
    EXPECT_EQ(recorder.socket.SocketHandle(), -1);
}

TEST_F(CSocketTest, AConnectByNameResolvesToTheOfficialNameThenConnects) {
    RecordingSocket recorder;
    recorder.socket.Connect("waga", m_peer.port());
    EXPECT_EQ(recorder.socket.State(), 4);
    // Waits only for the state to leave 4, so that 6 can be seen before the connect event brings
    // 7.
    ASSERT_TRUE(test::waitUntil([&] { return recorder.socket.State() != 4; }));
    EXPECT_EQ(recorder.socket.State(), 6);
    EXPECT_EQ(recorder.socket.RemoteHost(), "waga.laboratorium");
    EXPECT_EQ(recorder.socket.RemoteHostIP(), "127.0.0.1");
    ASSERT_TRUE(recorder.waitFor("connect"));
    EXPECT_EQ(recorder.states, QList<std::int32_t>{7});
    EXPECT_EQ(recorder.socket.LocalIP(), "127.0.0.1");
    EXPECT_GT(recorder.socket.LocalPort(), 0);
    EXPECT_FALSE(recorder.socket.LocalHostName().isEmpty());
}

TEST_F(CSocketTest, AResolvedNameWhoseConnectCannotStartStaysResolved) {
    RecordingSocket recorder;
    // 70000 is above 65535, the highest port, but the lookup still runs first: the state passes 4
    // and rests at 5, with the official name stored and no event raised.
    recorder.socket.Connect("waga", 70000);
    ASSERT_TRUE(test::waitUntil([&] { return recorder.socket.State() != 4; }));
    test::pumpFor(50);
    EXPECT_EQ(recorder.socket.State(), 5);
    EXPECT_EQ(recorder.socket.RemoteHost(), "waga.laboratorium");
    EXPECT_TRUE(recorder.log.isEmpty());
}

TEST_F(CSocketTest, LocalhostResolvesThroughTheSystemAndConnects) {
    // The fake resolver would answer that localhost does not exist.
    winsock::setResolverForTests({});
    RecordingSocket recorder;
    recorder.socket.Connect("localhost", m_peer.port());
    ASSERT_TRUE(recorder.waitFor("connect"));
    EXPECT_EQ(recorder.socket.RemoteHostIP(), "127.0.0.1");
}

TEST_F(CSocketTest, AFailedLookupReportsHostNotFoundAndKeepsTheSocket) {
    RecordingSocket recorder;
    recorder.socket.Connect("nieznana", m_peer.port());
    ASSERT_TRUE(recorder.waitFor("error 11001 Host not found. 0 []"));
    EXPECT_EQ(recorder.socket.State(), 9);
    // Unlike a refused connect, a failed lookup leaves the handle open in state 9. CloseSocket
    // then releases it at once, with no peer to wait for.
    EXPECT_NE(recorder.socket.SocketHandle(), -1);
    recorder.socket.CloseSocket();
    EXPECT_EQ(recorder.socket.State(), 0);
    EXPECT_EQ(recorder.socket.SocketHandle(), -1);
}

TEST_F(CSocketTest, APortAboveSixteenBitsCreatesTheSocketAndStopsSilently) {
    RecordingSocket recorder;
    recorder.socket.Connect("127.0.0.1", 70000);
    EXPECT_NE(recorder.socket.SocketHandle(), -1);
    test::pumpFor(50);
    // A numeric address needs no lookup, so the state never leaves 0 although a socket handle now
    // exists.
    EXPECT_EQ(recorder.socket.State(), 0);
    EXPECT_TRUE(recorder.log.isEmpty());
}

TEST_F(CSocketTest, APeersLastFrameArrivesBeforeItsCloseAndStaysUntilTaken) {
    RecordingSocket recorder;
    QTcpSocket* client = connectToPeer(recorder);
    ASSERT_NE(client, nullptr);
    client->write("+12.50 g\r\n");
    client->disconnectFromHost();
    ASSERT_TRUE(recorder.waitFor("close"));
    EXPECT_EQ(recorder.log, QStringList({"data 10", "close"}));
    EXPECT_EQ(recorder.socket.State(), 0);
    EXPECT_EQ(recorder.socket.SocketHandle(), -1);
    // The handle is already gone, so these 10 bytes come from the object's own buffer and can
    // still be read after the close.
    EXPECT_EQ(recorder.socket.BytesReceived(), 10);
    QVariant frame;
    recorder.socket.GetData(frame, CSocket::vbString, recorder.socket.BytesReceived());
    EXPECT_EQ(frame.toByteArray(), "+12.50 g\r\n");
}

TEST_F(CSocketTest, GetDataTakesTextOutAndPeekDataLeavesIt) {
    RecordingSocket recorder;
    QTcpSocket* client = connectToPeer(recorder);
    ASSERT_NE(client, nullptr);
    client->write("abcdef");
    ASSERT_TRUE(test::waitUntil([&] { return recorder.socket.BytesReceived() == 6; }));

    QVariant data;
    recorder.socket.PeekData(data, CSocket::vbString, 2);
    EXPECT_EQ(data.toByteArray(), "ab");
    EXPECT_EQ(recorder.socket.BytesReceived(), 6);
    // The same two characters come again because PeekData removed nothing; this call does, leaving
    // 4 of the 6.
    recorder.socket.GetData(data, CSocket::vbString, 2);
    EXPECT_EQ(data.toByteArray(), "ab");
    EXPECT_EQ(recorder.socket.BytesReceived(), 4);
    recorder.socket.GetData(data, CSocket::vbString, recorder.socket.BytesReceived());
    EXPECT_EQ(data.toByteArray(), "cdef");
    EXPECT_EQ(recorder.socket.BytesReceived(), 0);

    data = QStringLiteral("untouched");
    // With the buffer empty the variant is not assigned, so a caller can't take its content as
    // proof that something was read.
    recorder.socket.GetData(data, CSocket::vbString, 4);
    EXPECT_EQ(data.toString(), "untouched");
}

TEST_F(CSocketTest, GetDataReadsNumbersFromTheLeadingBytes) {
    RecordingSocket recorder;
    QTcpSocket* client = connectToPeer(recorder);
    ASSERT_NE(client, nullptr);
    // The length is given because the text holds zero bytes; without it the array would end after
    // two. The low byte comes first: 0x34 + 0x12 * 256 = 0x1234.
    client->write(QByteArray("\x34\x12\x00\x00", 4));
    ASSERT_TRUE(test::waitUntil([&] { return recorder.socket.BytesReceived() == 4; }));
    QVariant value;
    recorder.socket.PeekData(value, CSocket::vbInteger);
    EXPECT_EQ(value.toInt(), 0x1234);
    recorder.socket.PeekData(value, CSocket::vbByte);
    EXPECT_EQ(value.toInt(), 0x34);
    recorder.socket.GetData(value, CSocket::vbLong);
    EXPECT_EQ(value.toInt(), 0x1234);
    // Reading the Long took all four bytes, while the two peeks before it took none.
    EXPECT_EQ(recorder.socket.BytesReceived(), 0);
}

TEST_F(CSocketTest, AFourCharacterSendReportsProgressThenCompletion) {
    RecordingSocket recorder;
    QTcpSocket* client = connectToPeer(recorder);
    ASSERT_NE(client, nullptr);
    recorder.socket.SendData(QByteArray("SI\r\n"));
    // Progress is raised inside SendData itself, with 4 bytes sent and 0 remaining; completion
    // comes later, from the event loop.
    EXPECT_EQ(recorder.log, QStringList{"progress 4 0"});
    ASSERT_TRUE(recorder.waitFor("sent"));
    EXPECT_EQ(recorder.log, QStringList({"progress 4 0", "sent"}));
    EXPECT_EQ(m_peer.waitForBytes(client, 4), "SI\r\n");
}

TEST_F(CSocketTest, ClosingAConnectedSocketWaitsForThePeersClose) {
    RecordingSocket recorder;
    QTcpSocket* client = connectToPeer(recorder);
    ASSERT_NE(client, nullptr);
    recorder.socket.CloseSocket();
    // The close is only half done: the handle must live on until the peer has closed too, and only
    // then does the close event come.
    EXPECT_EQ(recorder.socket.State(), 8);
    EXPECT_NE(recorder.socket.SocketHandle(), -1);
    // The peer sees the end of the stream and closes its side in turn.
    ASSERT_TRUE(test::waitUntil([&] { return client->state() != QTcpSocket::ConnectedState; }));
    ASSERT_TRUE(recorder.waitFor("close"));
    EXPECT_EQ(recorder.socket.State(), 0);
    EXPECT_EQ(recorder.socket.SocketHandle(), -1);
}

TEST_F(CSocketTest, AResetConnectionIsAnErrorThatDestroysTheSocket) {
    RecordingSocket recorder;
    QTcpSocket* client = connectToPeer(recorder);
    ASSERT_NE(client, nullptr);
    // Must come before abort, so that the peer's close sends a reset instead of an orderly end.
    test::resetOnClose(client);
    client->abort();
    ASSERT_TRUE(recorder.waitFor("error 10054 Connection reset by peer. 0 []"));
    // The error stands alone: a reset does not raise a close event as well.
    EXPECT_EQ(recorder.log.size(), 1);
    EXPECT_EQ(recorder.socket.State(), 9);
    EXPECT_EQ(recorder.socket.SocketHandle(), -1);
}

TEST_F(CSocketTest, AListeningSocketHandsAcceptedConnectionsToAnotherObject) {
    RecordingSocket listener;
    const quint16 port = test::unusedLoopbackPort();
    listener.socket.Bind(port, "127.0.0.1");
    listener.socket.Listen();
    ASSERT_EQ(listener.socket.State(), 2);

    QTcpSocket client;
    client.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    ASSERT_TRUE(listener.waitFor("request"));
    RecordingSocket accepted;
    // The request number from the event is what links the waiting connection to this fresh object.
    // It is connected on return, and its local port is the one the listener was bound to.
    accepted.socket.Accept(listener.lastRequest);
    EXPECT_EQ(accepted.socket.State(), 7);
    EXPECT_EQ(accepted.socket.RemoteHost(), "127.0.0.1");
    EXPECT_EQ(accepted.socket.LocalPort(), port);
    client.write("T\r\n");
    ASSERT_TRUE(accepted.waitFor("data 3"));
}

TEST_F(CSocketTest, ADatagramSocketSendsToTheRemoteAddressAndNotesTheSender) {
    QUdpSocket peer;
    ASSERT_TRUE(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
    RecordingSocket recorder;
    // Chooses datagrams, and comes before Bind so that the socket is bound as that kind. Port 0
    // lets the system pick one, which the peer learns from the datagram's sender.
    recorder.socket.SetProtocol(1);
    recorder.socket.Bind(0, "127.0.0.1");
    recorder.socket.SetRemoteHost("127.0.0.1");
    recorder.socket.SetRemotePort(peer.localPort());
    recorder.socket.SendData(QByteArray("S\r\n"));
    ASSERT_TRUE(test::waitUntil([&] { return peer.hasPendingDatagrams(); }));
    QHostAddress sender;
    quint16 senderPort = 0;
    QByteArray datagram(16, '\0');
    // The 16 byte buffer is cut to the length read, here 3; otherwise the zero padding would spoil
    // the comparison.
    datagram.resize(peer.readDatagram(datagram.data(), datagram.size(), &sender, &senderPort));
    EXPECT_EQ(datagram, "S\r\n");

    peer.writeDatagram("+1.0 g\r\n", sender, senderPort);
    ASSERT_TRUE(recorder.waitFor("data 8"));
    EXPECT_EQ(recorder.socket.RemotePort(), peer.localPort());
    EXPECT_EQ(recorder.socket.RemoteHostIP(), "127.0.0.1");
}

} // namespace
