// The communication control over its own serial transport and a pseudo-terminal port.
#include "controls/comm.h"
#include "controls/default_transports.h"

#include "tests/support/open_port.h"
#include "tests/support/serial_ports.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Turns events into lines of text, so that a test can compare content and order in one step. The
// frame counts are dropped, and time-outs and incorrect frames leave no line, so a log of the
// expected size does not rule them out.
class EventLog : public portlynx::CommEvents {
public:
    // The clear flag is left as passed in, so each delivered frame is removed from the input.
    void OnComm(const QByteArray& frameData, std::int32_t, std::int32_t, bool&) override {
        log.push_back("OnComm " + frameData.toStdString());
    }
    void ErrorComm(std::int32_t number, const QString& description, std::int32_t source) override {
        log.push_back("ErrorComm " + std::to_string(number) + " " + description.toStdString() +
                      " " + std::to_string(source));
    }
    void TimeOut(std::int32_t, std::int32_t) override {}
    void CommIsOpen(bool state) override {
        log.push_back(state ? "CommIsOpen True" : "CommIsOpen False");
    }
    void IncorrectFrames() override {}

    std::vector<std::string> log;
};

class CommSerialTest : public ::testing::Test {
protected:
    // Sets up port 3 at 19200 without opening it, so a test can first add the pseudo-terminal or
    // change the rate.
    CommSerialTest() {
        comm.SetCommSource(portlynx::Serial);
        comm.SetSerialPort(3);
        comm.SetSerialBaudRate(19200);
    }

    test::SerialPorts ports;
    EventLog events;
    // Declared last because it holds a reference to the log. It is also destroyed first, while log
    // and ports still exist.
    portlynx::Comm comm{portlynx::makeTransports, events};
};

TEST_F(CommSerialTest, PortAndRateReachTheSerialTransport) {
    EXPECT_EQ(comm.SerialPort(), 3);
    EXPECT_EQ(comm.SerialBaudRate(), 19200);
    test::PtyPort& device = ports.add(3);
    comm.SetCommOpen(true);
    ASSERT_TRUE(comm.CommOpen());
    // The rate is read back from the line settings of the terminal, which shows that it reached
    // the port and not just the property.
    const termios line = device.lineSettings();
    EXPECT_EQ(cfgetospeed(&line), B19200);
}

TEST_F(CommSerialTest, FramesFromTheDeviceArriveAndCommandsReachIt) {
    test::PtyPort& device = ports.add(3);
    comm.SetCommOpen(true);
    comm.OutputData("SI\r\n", 0);
    EXPECT_EQ(device.receive(4), QByteArray("SI\r\n"));
    device.send("  12.5 g\r\n");
    ASSERT_TRUE(test::waitUntil([&] { return events.log.size() == 2; }));
    // The three spaces after OnComm are the log's separator plus the two leading spaces of the
    // frame, which must arrive untrimmed.
    const std::vector<std::string> expected = {"CommIsOpen True", "OnComm   12.5 g\r\n"};
    EXPECT_EQ(events.log, expected);
}

TEST_F(CommSerialTest, HeldPortReportsTheClosedStateThenAccessDenied) {
    ports.add(3);
    // The port is already held by another handle, so the control's own open is denied with error
    // 5.
    const win32::HANDLE held = test::openPort(3);
    ASSERT_NE(held, win32::INVALID_HANDLE_VALUE);
    comm.SetCommOpen(true);
    win32::CloseHandle(held);
    EXPECT_FALSE(comm.CommOpen());
    const std::vector<std::string> expected = {"CommIsOpen False",
                                               "ErrorComm 5 Access is denied. 2"};
    EXPECT_EQ(events.log, expected);
}

TEST_F(CommSerialTest, AReopenedPortStartsWithoutTheFragmentOfTheLastOpen) {
    test::PtyPort& device = ports.add(3);
    comm.SetCommOpen(true);
    // 12 characters and no end marker, so they wait in the input as an unfinished frame. If they
    // survived the reopening, they would be joined to the front of the next one.
    device.send("S      1000.");
    ASSERT_TRUE(test::waitUntil([&] { return comm.InputCount() == 12; }));
    comm.SetCommOpen(false);
    comm.SetCommOpen(true);
    ASSERT_TRUE(comm.CommOpen());
    events.log.clear();
    device.send("+1000.0001 g\r\n");
    ASSERT_TRUE(test::waitUntil([&] { return !events.log.empty(); }));
    EXPECT_EQ(events.log.front(), "OnComm +1000.0001 g\r\n");
}

TEST_F(CommSerialTest, EveryRateOfTheEnumerationOpens) {
    ports.add(3);
    // Some of these rates, such as 14400 and 128000, have no standard termios constant, yet they
    // must open too.
    for (std::int32_t rate : {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000,
                              57600, 115200, 128000, 256000}) {
        comm.SetCommOpen(false);
        comm.SetSerialBaudRate(rate);
        comm.SetCommOpen(true);
        EXPECT_TRUE(comm.CommOpen()) << rate;
    }
    // CommOpen alone would not reveal an error reported beside a successful open, so the log is
    // searched as well.
    EXPECT_TRUE(std::none_of(events.log.begin(), events.log.end(), [](const std::string& entry) {
        return entry.starts_with("ErrorComm");
    }));
}

} // namespace
