/*
 * Runs the Win32-style transfer calls against a pseudo-terminal that stands in for the serial
 * device. The fixture opens port 1, configures the line and sets time-outs, so each test starts
 * with an open handle. Input goes in through the device side, is waited for until it is queued,
 * and is then counted, read or purged through the handle; output takes the opposite way. Failures
 * are told by the return value together with the last error, which a successful ClearCommError
 * does not reset.
 */
#include "platform/core/last_error.h"
#include "platform/serial/comm_api.h"

#include "tests/support/open_port.h"
#include "tests/support/serial_ports.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace win32;

class CommIo : public ::testing::Test {
protected:
    // The port already exists here, because the members are built before SetUp runs. A failed
    // assertion skips the test body, but TearDown still runs.
    void SetUp() override {
        handle = test::openPort(1);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        ASSERT_TRUE(test::setLine(handle));
        // A read may wait 0 ms per byte plus 1000 ms in total; a write gets 1000 ms per byte and
        // no constant part.
        const COMMTIMEOUTS timeouts{MAXDWORD, 0, 1000, 1000, 0};
        ASSERT_TRUE(SetCommTimeouts(handle, &timeouts));
    }
    void TearDown() override { CloseHandle(handle); }

    // Counts the input without consuming it. The error mask starts at 99, so the check for 0 also
    // proves that the call wrote it.
    DWORD queued() {
        COMSTAT status{};
        DWORD errors = 99;
        EXPECT_TRUE(ClearCommError(handle, &errors, &status));
        EXPECT_EQ(errors, 0u);
        return status.cbInQue;
    }

    test::SerialPorts ports;
    // Bound by adding port 1 to the member above, so the declaration order matters.
    test::PtyPort& device = ports.add(1);
    HANDLE handle = INVALID_HANDLE_VALUE;
};

TEST_F(CommIo, ClearCommErrorCountsTheBytesWaiting) {
    EXPECT_EQ(queued(), 0u);
    device.send("12.5 g"); // no line end: the port does not wait for lines
    // Bytes sent by the device arrive asynchronously; counting without this wait would race with
    // them.
    ASSERT_TRUE(device.waitUntilQueued(6));
    EXPECT_EQ(queued(), 6u);
}

TEST_F(CommIo, SuccessLeavesTheErrorOfAnEarlierFailure) {
    // Both output pointers may be null. The error set here must survive the successful call that
    // follows.
    EXPECT_FALSE(ClearCommError(handleFromLong(0), nullptr, nullptr));
    EXPECT_TRUE(ClearCommError(handle, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(CommIo, ReadFileTakesTheQueuedBytesAndLeavesTheRest) {
    // The explicit length is needed because the data holds a zero byte: 10 letters, CR, LF, 0x00
    // and 0xFF make 14.
    device.send(QByteArray("ABCDEFGHIJ\r\n\x00\xff", 14));
    ASSERT_TRUE(device.waitUntilQueued(14));
    char buffer[16] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(handle, buffer, 10, &read, nullptr));
    EXPECT_EQ(QByteArray(buffer, static_cast<int>(read)), QByteArray("ABCDEFGHIJ"));
    EXPECT_EQ(queued(), 4u);
    ASSERT_TRUE(ReadFile(handle, buffer, 4, &read, nullptr));
    EXPECT_EQ(QByteArray(buffer, static_cast<int>(read)), QByteArray("\r\n\x00\xff", 4));
}

TEST_F(CommIo, ReadFileReturnsFewerBytesWhenTheTimeOutPasses) {
    // The limit is 0 * 8 + 50 = 50 ms for the 8 bytes requested below. Running out of time is
    // still a success, with the count telling how much came.
    const COMMTIMEOUTS shortWait{MAXDWORD, 0, 50, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(handle, &shortWait));
    device.send("AB");
    ASSERT_TRUE(device.waitUntilQueued(2));
    char buffer[8] = {};
    DWORD read = 99;
    ASSERT_TRUE(ReadFile(handle, buffer, 8, &read, nullptr));
    EXPECT_EQ(read, 2u);
}

TEST_F(CommIo, ReadFileWithoutTotalTimeOutReturnsAtOnce) {
    // With the interval at MAXDWORD and both read totals at 0, a read returns just what is queued,
    // here nothing.
    const COMMTIMEOUTS atOnce{MAXDWORD, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(handle, &atOnce));
    char buffer[8] = {};
    DWORD read = 99;
    ASSERT_TRUE(ReadFile(handle, buffer, 8, &read, nullptr));
    EXPECT_EQ(read, 0u);
}

TEST_F(CommIo, WriteFileSendsEveryByte) {
    QByteArray text(3000, 'x');
    text.append("\r\n");
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(handle, text.constData(), text.size(), &written, nullptr));
    EXPECT_EQ(written, static_cast<DWORD>(text.size()));
    EXPECT_EQ(device.receive(text.size()), text);
}

TEST_F(CommIo, PurgeCommDropsTheWaitingInput) {
    device.send("stale");
    ASSERT_TRUE(device.waitUntilQueued(5));
    ASSERT_TRUE(PurgeComm(handle, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR));
    EXPECT_EQ(queued(), 0u);
}

TEST_F(CommIo, UnpluggedDeviceFailsEveryTransfer) {
    device.unplug();
    COMSTAT status{};
    EXPECT_FALSE(ClearCommError(handle, nullptr, &status));
    EXPECT_EQ(GetLastError(), ERROR_BAD_COMMAND);
    char buffer[4];
    DWORD count = 0;
    EXPECT_FALSE(ReadFile(handle, buffer, 4, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_BAD_COMMAND);
    EXPECT_FALSE(WriteFile(handle, "S\r\n", 3, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_BAD_COMMAND);
    // The handle stays valid until it is closed.
    EXPECT_TRUE(CloseHandle(handle));
    // The handle is closed already, so TearDown must not pass the old value to CloseHandle again.
    handle = INVALID_HANDLE_VALUE;
}

TEST_F(CommIo, InvalidHandleFailsEveryCall) {
    const HANDLE invalid = handleFromLong(0);
    char buffer[4];
    DWORD count = 0;
    COMSTAT status{};
    const COMMTIMEOUTS timeouts{};
    const std::vector<std::function<BOOL()>> calls = {
        [&] { return SetupComm(invalid, 1024, 1024); },
        [&] { return PurgeComm(invalid, PURGE_RXCLEAR); },
        [&] { return SetCommTimeouts(invalid, &timeouts); },
        [&] { return ClearCommError(invalid, nullptr, &status); },
        [&] { return ReadFile(invalid, buffer, 4, &count, nullptr); },
        [&] { return WriteFile(invalid, "S", 1, &count, nullptr); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // Without the reset, the code left by the previous call in the list would satisfy the
        // check for this one.
        SetLastError(0);
        EXPECT_FALSE(calls[i]()) << i;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << i;
    }
}

} // namespace
