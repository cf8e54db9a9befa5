/*
 * Checks the capability record of a port that is open and of a handle that is not. The first test
 * opens a pseudo-terminal, copies its properties and compares them bit by bit; the second looks at
 * what a failed call leaves in the caller's record.
 */
#include "platform/core/last_error.h"
#include "platform/serial/comm_api.h"

#include "tests/support/open_port.h"
#include "tests/support/serial_ports.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace win32;

TEST(CommProperties, DescribeWhatThePortCanSet) {
    test::SerialPorts ports;
    ports.add(1);
    const HANDLE handle = test::openPort(1);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    COMMPROP prop{};
    ASSERT_TRUE(GetCommProperties(handle, &prop));
    CloseHandle(handle);

    EXPECT_EQ(prop.wPacketLength, 64);
    EXPECT_EQ(prop.dwServiceMask, SP_SERIALCOMM);
    // A pseudo-terminal reports no UART of its own.
    EXPECT_EQ(prop.dwProvSubType, PST_UNSPECIFIED);
    const DWORD usual = BAUD_110 | BAUD_300 | BAUD_1200 | BAUD_2400 | BAUD_4800 | BAUD_9600 |
                        BAUD_19200 | BAUD_38400 | BAUD_57600 | BAUD_115200 | BAUD_USER;
    EXPECT_EQ(prop.dwSettableBaud & usual, usual);
    // Linux termios has no speed constant for these rates, so their bits stay clear, while
    // BAUD_USER above announces that other rates can be set.
    const DWORD noTtySpeed =
        0x400 /* 7200 */ | 0x1000 /* 14400 */ | 0x8000 /* 56K */ | 0x10000 /* 128K */;
    EXPECT_EQ(prop.dwSettableBaud & noTtySpeed, 0u);
    EXPECT_EQ(prop.dwMaxBaud, BAUD_USER);
    EXPECT_EQ(prop.wSettableData, DATABITS_5 | DATABITS_6 | DATABITS_7 | DATABITS_8);
    EXPECT_NE(prop.wSettableStopParity & (STOPBITS_10 | PARITY_NONE), 0);
}

TEST(CommProperties, InvalidHandleFailsWithAZeroedRecord) {
    COMMPROP prop;
    // The non-zero fill makes the zeroing visible: a call that left the record alone would leave
    // 0x5A bytes.
    std::memset(&prop, 0x5A, sizeof prop);
    EXPECT_FALSE(GetCommProperties(INVALID_HANDLE_VALUE, &prop));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    const COMMPROP zero{};
    EXPECT_EQ(std::memcmp(&prop, &zero, sizeof prop), 0);
}

} // namespace
