/*
 * Tests the conversion between a DCB and termios on plain structures, with no port open. A block
 * is applied to a termios, the flags are checked, and the block is then rebuilt from the result
 * and compared field by field. Rates without a speed constant are accepted but leave the termios
 * speed alone.
 */
#include "platform/serial/line_settings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace win32;

// The default flags are binary mode with DTR and RTS enabled and no flow control. The XON and XOFF
// characters are filled in because the round trip compares them.
DCB block(DWORD rate, BYTE size, BYTE parity, BYTE stopBits, DWORD flags = 0x1011) {
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    dcb.BaudRate = rate;
    dcb.fBitFields = flags;
    dcb.ByteSize = size;
    dcb.Parity = parity;
    dcb.StopBits = stopBits;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    return dcb;
}

TEST(LineSettings, BlockAndTermiosCarryTheSameLine) {
    struct Case {
        DCB dcb;
        speed_t speed;
        tcflag_t cflag;
        tcflag_t iflag;
    };
    // Mark and space parity both need CMSPAR; PARODD tells them apart. CSTOPB means 1.5 stop bits
    // with CS5 and 2 with the larger sizes, so the way back needs the size too. Flags 0x2315 hold
    // RTS handshaking, XON/XOFF both ways and CTS flow.
    const std::vector<Case> cases = {
        {block(9600, 8, NOPARITY, ONESTOPBIT), B9600, CS8, 0},
        {block(1200, 7, EVENPARITY, TWOSTOPBITS), B1200, CS7 | PARENB | CSTOPB, 0},
        {block(300, 5, ODDPARITY, ONE5STOPBITS), B300, CS5 | PARENB | PARODD | CSTOPB, 0},
        {block(57600, 6, MARKPARITY, ONESTOPBIT), B57600, CS6 | PARENB | PARODD | CMSPAR, 0},
        {block(115200, 8, SPACEPARITY, ONESTOPBIT), B115200, CS8 | PARENB | CMSPAR, 0},
        {block(4000000, 8, EVENPARITY, ONESTOPBIT, 0x1013), B4000000, CS8 | PARENB, INPCK},
        {block(19200, 8, NOPARITY, ONESTOPBIT, 0x2315), B19200, CS8 | CRTSCTS, IXON | IXOFF},
    };
    for (const Case& c : cases) {
        termios settings{};
        // Starts in line mode with echo and CR translation, so the checks prove that applying a
        // block clears them.
        settings.c_lflag = ICANON | ECHO;
        settings.c_iflag = ICRNL;
        ASSERT_EQ(serial::applyDcb(c.dcb, settings), ERROR_SUCCESS) << c.dcb.BaudRate;
        EXPECT_EQ(cfgetospeed(&settings), c.speed) << c.dcb.BaudRate;
        EXPECT_EQ(settings.c_cflag & (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS), c.cflag)
            << c.dcb.BaudRate;
        EXPECT_EQ(settings.c_iflag, c.iflag) << c.dcb.BaudRate;
        EXPECT_EQ(settings.c_lflag & (ICANON | ECHO), 0u);

        const DCB back = serial::dcbFromTermios(settings);
        EXPECT_EQ(back.BaudRate, c.dcb.BaudRate);
        EXPECT_EQ(back.ByteSize, c.dcb.ByteSize);
        EXPECT_EQ(back.Parity, c.dcb.Parity);
        EXPECT_EQ(back.StopBits, c.dcb.StopBits);
        EXPECT_EQ(back.fBitFields, c.dcb.fBitFields) << c.dcb.BaudRate;
        EXPECT_EQ(back.XonChar, 0x11);
        EXPECT_EQ(back.XoffChar, 0x13);
    }
}

TEST(LineSettings, RateZeroIsRefused) {
    termios settings{};
    // In termios, speed zero (B0) means hang up, not a slow line.
    EXPECT_EQ(serial::applyDcb(block(0, 8, NOPARITY, ONESTOPBIT), settings),
              ERROR_INVALID_PARAMETER);
}

TEST(LineSettings, RatesWithoutASpeedConstantLeaveTheSpeedToTheArbitraryRateInterface) {
    for (DWORD rate : {14400u, 56000u, 128000u, 256000u, 9601u}) {
        termios settings{};
        // A known speed set beforehand shows that it is left untouched. 9601 shows that a near
        // miss is not rounded to 9600.
        cfsetospeed(&settings, B9600);
        EXPECT_FALSE(serial::hasSpeedConstant(rate)) << rate;
        EXPECT_EQ(serial::applyDcb(block(rate, 8, NOPARITY, ONESTOPBIT), settings), ERROR_SUCCESS)
            << rate;
        EXPECT_EQ(cfgetospeed(&settings), B9600) << rate;
        EXPECT_EQ(settings.c_cflag & CSIZE, CS8) << rate;
    }
}

} // namespace
