// The communication control over its own TCP transport and a loopback peer: what one
// connection received never reaches the host as text of the next one.
#include "controls/comm.h"
#include "controls/default_transports.h"

#include "tests/support/loopback_peer.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class EventLog : public portlynx::CommEvents {
public:
    void OnComm(const QByteArray& frameData, std::int32_t, std::int32_t, bool&) override {
        log.push_back("OnComm " + frameData.toStdString());
    }
    void ErrorComm(std::int32_t number, const QString&, std::int32_t) override {
        log.push_back("ErrorComm " + std::to_string(number));
    }
    void TimeOut(std::int32_t, std::int32_t) override {}
    void CommIsOpen(bool state) override {
        log.push_back(state ? "CommIsOpen True" : "CommIsOpen False");
    }
    void IncorrectFrames() override {}

    bool contains(const std::string& entry) const {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

    std::vector<std::string> log;
};

class CommTcpTest : public ::testing::Test {
protected:
    CommTcpTest() {
        comm.SetCommSource(portlynx::TCP);
        comm.SetNetRemoteHost(QStringLiteral("127.0.0.1"));
        comm.SetNetRemotePort(peer.port());
    }

    // Opens the link and gives the peer's side of the new connection.
    QTcpSocket* connect() {
        comm.SetCommOpen(true);
        return peer.waitForClient();
    }

    // Opens the link and keeps the peer's side of the connection open on a descriptor of its
    // own, so the peer can still send after the host closed (its socket object closes then).
    int connectAndHoldThePeerSide() {
        QTcpSocket* client = connect();
        EXPECT_NE(client, nullptr);
        return client == nullptr ? -1 : ::dup(static_cast<int>(client->socketDescriptor()));
    }

    // The peer sends the text, closes in order, and the host has time to see both.
    static void sendAndClose(int peerSide, const QByteArray& text) {
        ASSERT_EQ(::send(peerSide, text.constData(), text.size(), 0), text.size());
        ::close(peerSide);
        test::pumpFor(200);
    }

    // The peer of a new connection sends one reading: it must be the first frame the host got
    // since the log was last cleared.
    void expectTheNextConnectionStartsEmpty() {
        QTcpSocket* next = connect();
        ASSERT_NE(next, nullptr);
        next->write("+1000.0001 g\r\n");
        const std::string reading = "OnComm +1000.0001 g\r\n";
        ASSERT_TRUE(test::waitUntil([&] {
            return std::any_of(events.log.begin(), events.log.end(),
                               [](const std::string& entry) { return entry.starts_with("OnComm"); });
        }));
        EXPECT_EQ(*std::find_if(events.log.begin(), events.log.end(),
                                [](const std::string& entry) { return entry.starts_with("OnComm"); }),
                  reading);
    }

    test::LoopbackPeer peer;
    EventLog events;
    portlynx::Comm comm{portlynx::makeTransports, events};
};

TEST_F(CommTcpTest, AFrameThePeerSentBeforeClosingComesBeforeTheClosedState) {
    QTcpSocket* client = connect();
    ASSERT_NE(client, nullptr);
    client->write("+12.50 g\r\n");
    client->flush();
    client->disconnectFromHost();
    ASSERT_TRUE(test::waitUntil([&] { return events.contains("CommIsOpen False"); }));
    test::pumpFor(50);
    const std::vector<std::string> expected = {"CommIsOpen True", "OnComm +12.50 g\r\n",
                                               "CommIsOpen False"};
    EXPECT_EQ(events.log, expected);
}

TEST_F(CommTcpTest, AFragmentCutOffByAResetNeverJoinsTheNextConnection) {
    QTcpSocket* client = connect();
    ASSERT_NE(client, nullptr);
    client->write("S      1000.");
    ASSERT_TRUE(test::waitUntil([&] { return comm.InputCount() == 12; }));
    events.log.clear();
    test::resetOnClose(client);
    client->abort();
    ASSERT_TRUE(test::waitUntil([&] { return events.contains("CommIsOpen False"); }));
    expectTheNextConnectionStartsEmpty();
}

TEST_F(CommTcpTest, AFragmentLeftByAnOrderlyCloseNeverJoinsTheNextConnection) {
    QTcpSocket* client = connect();
    ASSERT_NE(client, nullptr);
    client->write("S      1000.");
    events.log.clear();
    client->disconnectFromHost();
    ASSERT_TRUE(test::waitUntil([&] { return events.contains("CommIsOpen False"); }));
    expectTheNextConnectionStartsEmpty();
}

TEST_F(CommTcpTest, WhatThePeerSendsAfterTheHostClosedNeverReachesTheNextConnection) {
    const int peerSide = connectAndHoldThePeerSide();
    events.log.clear();
    comm.SetCommOpen(false);
    sendAndClose(peerSide, "STALE\r\n");
    expectTheNextConnectionStartsEmpty();
}

TEST_F(CommTcpTest, WhatTheOldPeerSendsAfterAHostChangeNeverReachesTheNextConnection) {
    const int peerSide = connectAndHoldThePeerSide();
    events.log.clear();
    comm.SetNetRemoteHost(QStringLiteral("127.0.0.1"));
    sendAndClose(peerSide, "STALE\r\n");
    expectTheNextConnectionStartsEmpty();
}

} // namespace
