/*
 * Exercises the serial transport on numbered test ports, from opening and line settings through
 * reading and writing to failures and closing. The fixture hooks the transport's callbacks to a
 * counter and lists, so a test acts on the transport and then compares what was recorded. Received
 * text gathers in the transport, by its poll or by InputData itself, until InputData takes it.
 * Port number and rate have to be set before the open, because an open transport ignores them.
 * Several tests open the port a second time by handle to prove whether the transport has let go of
 * it.
 */
#include "controls/serial_api.h"

#include "controls/system_error_text.h"
#include "platform/core/win32_types.h"

#include "tests/support/open_port.h"
#include "tests/support/serial_ports.h"
#include "tests/support/wait.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

using portlynx::SerialAPI;

// Stands in for the containing control: records what the transport reports, and whether the
// transport read open at that moment (the control reports its open state before the error).
class RecordingContainer : public portlynx::CommCallbacks {
public:
    struct Error {
        std::int32_t number;
        QString description;
        std::int32_t source;
        bool openWhenReported;
    };

    void RaiseCommState() override {}
    void RaiseError(std::int32_t number, const QString& description, std::int32_t source) override {
        // The pointer is null until the fixture's constructor body has run, and a report made
        // before then is recorded as closed.
        errors.push_back({number, description, source, transport && transport->CommOpen()});
    }

    const SerialAPI* transport = nullptr;
    std::vector<Error> errors;
};

class SerialApiTest : public ::testing::Test {
protected:
    // The transport is already built when this body runs, so its callbacks are hooked up here,
    // before a test can open it.
    SerialApiTest() {
        container.transport = &serial;
        serial.DataArrived = [this] { ++reads; };
        serial.OutSent = [this](const QByteArray& text) { sent.push_back(text); };
    }

    void setOpen(bool value) { serial.SetCommOpen(value); }

    // Expects a failed open to give a single report with an empty description, made when the
    // transport already reads as closed. The ASSERT guards front() against an empty list, but it
    // leaves only this helper and not the calling test.
    void expectOneError(std::int32_t number) {
        ASSERT_EQ(container.errors.size(), 1u);
        const RecordingContainer::Error& error = container.errors.front();
        EXPECT_EQ(error.number, number);
        EXPECT_EQ(error.description, QString());
        EXPECT_EQ(error.source, portlynx::Serial);
        EXPECT_FALSE(error.openWhenReported);
    }

    bool waitForInput(int count) {
        return test::waitUntil([&] { return serial.InputCount() >= count; });
    }

    // Declaration order matters: serial is constructed from container, so it must come after it,
    // and it is destroyed before both container and ports.
    test::SerialPorts ports;
    RecordingContainer container;
    SerialAPI serial{container};
    int reads = 0;
    std::vector<QByteArray> sent;
};

TEST_F(SerialApiTest, StartsOnPortOneAt9600Closed) {
    EXPECT_EQ(serial.CommPort(), 1);
    EXPECT_EQ(serial.BaudRate(), 9600);
    EXPECT_FALSE(serial.CommOpen());
    EXPECT_EQ(serial.InputCount(), 0);
}

TEST_F(SerialApiTest, OpensTheNumberedPortWithTheLineSettings) {
    test::PtyPort& device = ports.add(12);
    serial.SetCommPort(12);
    serial.SetBaudRate(115200);
    setOpen(true);
    ASSERT_TRUE(serial.CommOpen());
    EXPECT_TRUE(container.errors.empty());

    const termios line = device.lineSettings();
    EXPECT_EQ(cfgetospeed(&line), B115200);
    // With these bits masked out, CS8 alone means eight data bits, no parity, one stop bit and no
    // hardware flow control.
    EXPECT_EQ(line.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), static_cast<tcflag_t>(CS8));

    device.send("  12.5 g\r\n");
    ASSERT_TRUE(waitForInput(10));
    EXPECT_EQ(serial.InputData(), QByteArray("  12.5 g\r\n"));
    EXPECT_EQ(serial.InputCount(), 0);
}

TEST_F(SerialApiTest, AbsentPortReportsFileNotFound) {
    // No port was added, so the default port 1 does not exist.
    setOpen(true);
    EXPECT_FALSE(serial.CommOpen());
    expectOneError(2);
}

TEST_F(SerialApiTest, HeldPortReportsAccessDeniedAndLeavesNothingOpen) {
    ports.add(1);
    // Holding the port through a separate handle is what makes the transport's own open fail with
    // 5.
    const win32::HANDLE held = test::openPort(1);
    ASSERT_NE(held, win32::INVALID_HANDLE_VALUE);

    setOpen(true);
    EXPECT_FALSE(serial.CommOpen());
    expectOneError(5);
    EXPECT_EQ(portlynx::GetSystemErrorText(5), QStringLiteral("Access is denied."));

    win32::CloseHandle(held);
    setOpen(true);
    EXPECT_TRUE(serial.CommOpen());
    // Still the one error from the first attempt, so the second open reported nothing.
    EXPECT_EQ(container.errors.size(), 1u);
}

TEST_F(SerialApiTest, RefusedRateClosesThePortAndAGoodRateOpensIt) {
    ports.add(1);
    // With the port present, the rate of 0 is what makes this open fail, with error 87 rather than
    // 2 or 5.
    serial.SetBaudRate(0);
    setOpen(true);
    EXPECT_FALSE(serial.CommOpen());
    expectOneError(87);
    // The failed open left no handle holding the port.
    const win32::HANDLE probe = test::openPort(1);
    EXPECT_NE(probe, win32::INVALID_HANDLE_VALUE);
    win32::CloseHandle(probe);

    serial.SetBaudRate(9600);
    setOpen(true);
    EXPECT_TRUE(serial.CommOpen());
    EXPECT_EQ(container.errors.size(), 1u);
}

TEST_F(SerialApiTest, BytesArrivingWhileTheLineSettlesAreDiscarded) {
    test::PtyPort& device = ports.add(1);
    device.send("before the open");
    bool sentWhileOpening = false;
    // The timer can fire only if the open dispatches events and lasts at least 40 ms;
    // sentWhileOpening proves that it did. Both this noise and the text sent beforehand must be
    // gone when the open returns.
    QTimer::singleShot(40, [&] {
        device.send("noise\r\n");
        sentWhileOpening = true;
    });
    setOpen(true);
    ASSERT_TRUE(serial.CommOpen());
    EXPECT_TRUE(sentWhileOpening);
    EXPECT_EQ(serial.InputCount(), 0);

    device.send("W\r\n");
    ASSERT_TRUE(waitForInput(3));
    EXPECT_EQ(serial.InputData(), QByteArray("W\r\n"));
}

TEST_F(SerialApiTest, PortAndRateSetWhileOpenAreIgnored) {
    test::PtyPort& first = ports.add(1);
    ports.add(4);
    setOpen(true);
    ASSERT_TRUE(serial.CommOpen());
    serial.SetCommPort(4);
    serial.SetBaudRate(19200);
    EXPECT_EQ(serial.CommPort(), 1);
    EXPECT_EQ(serial.BaudRate(), 9600);

    // Opening again shows that the refused values were not kept for later: text still arrives from
    // port 1, and port 4 is free for another handle.
    setOpen(false);
    setOpen(true);
    ASSERT_TRUE(serial.CommOpen());
    first.send("1\r\n");
    ASSERT_TRUE(waitForInput(3));
    const win32::HANDLE other = test::openPort(4);
    EXPECT_NE(other, win32::INVALID_HANDLE_VALUE);
    win32::CloseHandle(other);

    setOpen(false);
    serial.SetCommPort(4);
    EXPECT_EQ(serial.CommPort(), 4);
}

TEST_F(SerialApiTest, OpeningAnOpenPortDropsTheReceivedText) {
    test::PtyPort& device = ports.add(1);
    setOpen(true);
    device.send("abc");
    ASSERT_TRUE(waitForInput(3));
    // A second open is not an error. It leaves the port open but loses the three bytes that had
    // been received and not taken.
    setOpen(true);
    EXPECT_TRUE(serial.CommOpen());
    EXPECT_EQ(serial.InputCount(), 0);
    EXPECT_TRUE(container.errors.empty());
}

TEST_F(SerialApiTest, ReadsAtMost1024BytesAtOnePoll) {
    test::PtyPort& device = ports.add(1);
    setOpen(true);
    ASSERT_TRUE(serial.CommOpen());
    QByteArray burst;
    for (int i = 0; i < 1500; ++i)
        burst.append(static_cast<char>('A' + i % 26));
    device.send(burst);
    // All of it is queued before the next poll may run.
    ASSERT_TRUE(device.waitUntilQueued(1500));

    ASSERT_TRUE(test::waitUntil([&] { return reads == 1; }));
    // InputCount reports only what has been moved into the transport, so it reads 1024 while 476
    // bytes still wait in the port.
    EXPECT_EQ(serial.InputCount(), 1024);
    ASSERT_TRUE(test::waitUntil([&] { return reads == 2; }));
    EXPECT_EQ(serial.InputData(), burst);
}

// The control's cadence takes text at its tick: what the port holds by then is taken, not left
// for the transport's own poll.
TEST_F(SerialApiTest, WhatThePortHoldsIsTakenWithoutWaitingForThePoll) {
    test::PtyPort& device = ports.add(1);
    setOpen(true);
    ASSERT_TRUE(serial.CommOpen());
    device.send("  12.5 g\r\n");
    ASSERT_TRUE(device.waitUntilQueued(10));
    // InputData reads the port before it answers, so these ten bytes come back although no poll
    // has been waited for. The second call finds nothing, because the first one emptied the text.
    EXPECT_EQ(serial.InputData(), QByteArray("  12.5 g\r\n"));
    EXPECT_EQ(serial.InputData(), QByteArray());
}

TEST_F(SerialApiTest, CompletedWriteRaisesOutSentWithTheText) {
    test::PtyPort& device = ports.add(1);
    setOpen(true);
    QByteArray command("SI\r\n");
    serial.SetOutputData(command);
    EXPECT_EQ(device.receive(4), QByteArray("SI\r\n"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front(), QByteArray("SI\r\n"));

    // A write on a closed transport is dropped: OutSent is not raised again and the device
    // receives nothing.
    setOpen(false);
    QByteArray dropped("T\r\n");
    serial.SetOutputData(dropped);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(device.receive(1, 100), QByteArray());
}

TEST_F(SerialApiTest, UnpluggedAdapterReportsAtEveryPollUntilClosed) {
    test::PtyPort& device = ports.add(1);
    setOpen(true);
    device.unplug();
    // Two errors are awaited to show that the report repeats. The failure does not close the
    // transport, so it still reads as open in each report and stays so until SetCommOpen(false).
    ASSERT_TRUE(test::waitUntil([&] { return container.errors.size() >= 2; }));
    for (const auto& error : container.errors) {
        EXPECT_EQ(error.number, 22);
        EXPECT_EQ(error.source, portlynx::Serial);
        EXPECT_TRUE(error.openWhenReported);
    }
    EXPECT_TRUE(serial.CommOpen());
    setOpen(false);
    EXPECT_FALSE(serial.CommOpen());
}

TEST_F(SerialApiTest, ClosingFreesThePortAndEmptiesTheText) {
    test::PtyPort& device = ports.add(1);
    setOpen(true);
    device.send("abc");
    ASSERT_TRUE(waitForInput(3));
    setOpen(false);
    EXPECT_FALSE(serial.CommOpen());
    EXPECT_EQ(serial.InputCount(), 0);
    const win32::HANDLE probe = test::openPort(1);
    EXPECT_NE(probe, win32::INVALID_HANDLE_VALUE);
    win32::CloseHandle(probe);
}

TEST_F(SerialApiTest, DestroyingTheTransportClosesItsPort) {
    ports.add(3);
    {
        // The transport goes out of scope while still open, so only its destructor can free port 3
        // for the probe below.
        SerialAPI transport(container);
        transport.SetCommPort(3);
        bool open = true;
        transport.SetCommOpen(open);
        ASSERT_TRUE(transport.CommOpen());
    }
    const win32::HANDLE probe = test::openPort(3);
    EXPECT_NE(probe, win32::INVALID_HANDLE_VALUE);
    win32::CloseHandle(probe);
}

} // namespace
