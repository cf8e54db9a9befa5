/*
 * Follows line settings from text to a DCB and from there to the tty and back. BuildCommDCBA is
 * tested alone first; the CommState tests then build a block from the port's current state, set it
 * through the handle, and look at the result both through the device's termios and through
 * GetCommState. Refused settings must leave both the line and the remembered block unchanged.
 */
#include "platform/core/last_error.h"
#include "platform/serial/comm_api.h"
#include "platform/serial/line_rate.h"
#include "platform/serial/tty_port.h"

#include "tests/support/open_port.h"
#include "tests/support/serial_ports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace win32;

// Compares raw bytes, so a change in a field that no test names counts as a difference too.
bool sameBlock(const DCB& a, const DCB& b) {
    return std::memcmp(&a, &b, sizeof(DCB)) == 0;
}

TEST(BuildCommDCB, ReadsTheLineSettingsText) {
    struct Case {
        const char* text;
        DWORD baud;
        BYTE parity;
        BYTE data;
        BYTE stop;
    };
    // Keys come in any order and case, with extra spaces allowed. The last case names the parity
    // alone, so the other fields keep the zeros they started with.
    const std::vector<Case> cases = {
        {"baud=115200 parity=N data=8 stop=1", 115200, NOPARITY, 8, ONESTOPBIT},
        {"baud=9600 parity=N data=8 stop=1", 9600, NOPARITY, 8, ONESTOPBIT},
        {"BAUD=1200 PARITY=e DATA=7 STOP=2", 1200, EVENPARITY, 7, TWOSTOPBITS},
        {"  stop=1.5   data=5 parity=o baud=300 ", 300, ODDPARITY, 5, ONE5STOPBITS},
        {"baud=14400 parity=m data=6 stop=1", 14400, MARKPARITY, 6, ONESTOPBIT},
        {"parity=s", 0, SPACEPARITY, 0, 0},
    };
    for (const Case& c : cases) {
        DCB dcb{};
        ASSERT_TRUE(BuildCommDCBA(c.text, &dcb)) << c.text;
        EXPECT_EQ(dcb.BaudRate, c.baud) << c.text;
        EXPECT_EQ(dcb.Parity, c.parity) << c.text;
        EXPECT_EQ(dcb.ByteSize, c.data) << c.text;
        EXPECT_EQ(dcb.StopBits, c.stop) << c.text;
        // The block starts zeroed, so the length has to come from the call.
        EXPECT_EQ(dcb.DCBlength, sizeof(DCB));
    }
}

TEST(BuildCommDCB, SetsBinaryModeWithDtrAndRtsOnAndNoFlowControl) {
    struct Case {
        DWORD before;
        const char* text;
        DWORD after;
    };
    // 0x1011 is binary mode (0x1), DTR enabled (0x10) and RTS enabled (0x1000). Starting from all
    // ones, the DTR and RTS fields are reduced to "enabled", and the parity, CTS, DSR and XON/XOFF
    // flags are cleared, while unrelated bits stay: the low half becomes 0xDC91. The parity flag
    // (0x2) is set by parity=E, and is kept if the text names no parity.
    const std::vector<Case> cases = {
        {0, "baud=9600 parity=N data=8 stop=1", 0x00001011},
        {0xFFFFFFFF, "baud=9600 parity=N data=8 stop=1", 0xFFFFDC91},
        {0, "parity=E", 0x00001013},
        {DCB_fParity, "baud=9600", 0x00001013},
    };
    for (const Case& c : cases) {
        DCB dcb{};
        dcb.fBitFields = c.before;
        ASSERT_TRUE(BuildCommDCBA(c.text, &dcb));
        EXPECT_EQ(dcb.fBitFields, c.after) << std::hex << c.before << " " << c.text;
    }
}

TEST(BuildCommDCB, RefusesTextItCannotReadAndKeepsTheBlock) {
    // Covers bad values, values out of range, an unknown key, a missing equals sign and a comma as
    // separator.
    for (const char* text : {"baud=fast", "baud=", "parity=X", "data=9", "data=4", "stop=3",
                             "speed=9600", "baud 9600", "baud=9600,parity=N", "baud=-1"}) {
        DCB dcb{};
        // A non-zero rate makes a partly applied text visible, such as 9600 taken from the text
        // with the comma.
        dcb.BaudRate = 4800;
        const DCB before = dcb;
        EXPECT_FALSE(BuildCommDCBA(text, &dcb)) << text;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << text;
        EXPECT_TRUE(sameBlock(dcb, before)) << text;
    }
}

class CommState : public ::testing::Test {
protected:
    void SetUp() override {
        handle = test::openPort(1);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    }
    void TearDown() override { CloseHandle(handle); }

    // Starts from the port's current block, so the text overrides just what it names: "parity=E"
    // on a port at 19200 keeps that rate and the 8 data bits. The result is not set on the port;
    // the caller does that. EXPECT is used because ASSERT needs a function returning void.
    DCB built(const char* text) {
        DCB dcb{};
        EXPECT_TRUE(GetCommState(handle, &dcb));
        EXPECT_TRUE(BuildCommDCBA(text, &dcb));
        return dcb;
    }

    test::SerialPorts ports;
    test::PtyPort& device = ports.add(1);
    HANDLE handle = INVALID_HANDLE_VALUE;
};

TEST_F(CommState, AppliesTheLineSettingsToTheTty) {
    struct Case {
        const char* text;
        speed_t speed;
        tcflag_t stopBits;
    };
    const std::vector<Case> cases = {
        {"baud=115200 parity=N data=8 stop=1", B115200, 0},
        {"baud=9600 parity=N data=8 stop=2", B9600, CSTOPB},
        {"baud=300 parity=N data=8 stop=1", B300, 0},
        {"baud=921600 parity=N data=8 stop=1", B921600, 0},
    };
    for (const Case& c : cases) {
        const DCB dcb = built(c.text);
        ASSERT_TRUE(SetCommState(handle, &dcb)) << c.text;
        const termios settings = device.lineSettings();
        EXPECT_EQ(cfgetospeed(&settings), c.speed) << c.text;
        // The mask includes the parity and hardware flow bits, so their absence is checked along
        // with the size and stop bits.
        EXPECT_EQ(settings.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), CS8 | c.stopBits)
            << c.text;
        // The line must be raw: ICRNL would turn CR into LF, and ICANON would hold input back
        // until a line ends.
        EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | ICRNL), 0u) << c.text;
        EXPECT_EQ(settings.c_lflag & (ICANON | ECHO | ISIG), 0u) << c.text;
        EXPECT_EQ(settings.c_oflag & OPOST, 0u) << c.text;
        EXPECT_NE(settings.c_cflag & CLOCAL, 0u) << c.text;
    }
}

TEST_F(CommState, EveryListedRateRunsAlsoWithoutASpeedConstant) {
    // 110 and 57600 have a termios constant and the others do not, so both ways of setting a rate
    // are used.
    for (DWORD rate : {110u, 14400u, 56000u, 57600u, 128000u, 256000u}) {
        DCB dcb = built("baud=9600 parity=N data=8 stop=1");
        dcb.BaudRate = rate;
        ASSERT_TRUE(SetCommState(handle, &dcb)) << rate;
        // The rate is read as a number from the port's descriptor, since a termios constant cannot
        // express 14400.
        EXPECT_EQ(serial::lineRate(serial::findPort(handle)->fd), rate);
        DCB kept{};
        GetCommState(handle, &kept);
        EXPECT_EQ(kept.BaudRate, rate);
    }
    // Back to a rate with a constant of its own.
    const DCB standard = built("baud=19200 parity=N data=8 stop=1");
    // Switching back matters because the line last ran at 256000, a rate without a constant.
    ASSERT_TRUE(SetCommState(handle, &standard));
    const termios line = device.lineSettings();
    EXPECT_EQ(cfgetospeed(&line), B19200);
}

TEST_F(CommState, SettingsTheDriverDoesNotKeepAreRefused) {
    const DCB good = built("baud=19200 parity=N data=8 stop=1");
    ASSERT_TRUE(SetCommState(handle, &good));
    // A pseudo-terminal always runs 8 bits without parity.
    for (const char* text : {"parity=E", "data=7", "parity=M"}) {
        // Each block differs from the good one just in what its text names, because a refused
        // block is never remembered and built() reads the good one again.
        const DCB refused = built(text);
        EXPECT_FALSE(SetCommState(handle, &refused)) << text;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << text;
        DCB kept{};
        GetCommState(handle, &kept);
        EXPECT_TRUE(sameBlock(kept, good)) << text;
    }
}

TEST_F(CommState, ReadsBackTheBlockLastSet) {
    const DCB dcb = built("baud=115200 parity=N data=8 stop=1");
    ASSERT_TRUE(SetCommState(handle, &dcb));
    DCB read{};
    ASSERT_TRUE(GetCommState(handle, &read));
    EXPECT_TRUE(sameBlock(read, dcb));
    EXPECT_EQ(read.fBitFields, 0x00001011u);
}

TEST_F(CommState, FreshHandleReportsTheTtySettings) {
    // An open port is held exclusively, so the fixture's handle has to go before the port can be
    // opened again below.
    CloseHandle(handle);
    termios settings = device.lineSettings();
    // termios stores output and input speed separately, so both are set.
    cfsetospeed(&settings, B4800);
    cfsetispeed(&settings, B4800);
    // CRTSCTS accounts for CTS flow (0x4) and RTS handshaking (0x2000), IXON for output XON/XOFF
    // (0x100). Added to binary mode and DTR (0x11) they give the 0x2115 expected below.
    settings.c_cflag |= CSTOPB | CRTSCTS;
    settings.c_iflag |= IXON;
    device.setLineSettings(settings);
    handle = test::openPort(1);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);

    DCB dcb{};
    ASSERT_TRUE(GetCommState(handle, &dcb));
    EXPECT_EQ(dcb.DCBlength, sizeof(DCB));
    EXPECT_EQ(dcb.BaudRate, 4800u);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, NOPARITY);
    EXPECT_EQ(dcb.StopBits, TWOSTOPBITS);
    // Binary, DTR on, CTS flow with RTS handshaking, XON/XOFF on output.
    EXPECT_EQ(dcb.fBitFields, 0x00002115u);
}

TEST_F(CommState, RefusesWhatTheTtyCannotTakeAndKeepsTheLine) {
    const DCB good = built("baud=19200 parity=N data=8 stop=1");
    ASSERT_TRUE(SetCommState(handle, &good));

    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*change)(DCB&);
    };
    const std::vector<Case> cases = {
        {"rate 0", [](DCB& d) { d.BaudRate = 0; }},
        {"9 data bits", [](DCB& d) { d.ByteSize = 9; }},
        {"parity 5", [](DCB& d) { d.Parity = 5; }},
        {"1.5 stop bits with 8 data bits", [](DCB& d) { d.StopBits = ONE5STOPBITS; }},
        {"2 stop bits with 5 data bits",
         [](DCB& d) {
             // Two stop bits are accepted with 8 data bits, so the case has to change the size as
             // well to become invalid.
             d.ByteSize = 5;
             d.StopBits = TWOSTOPBITS;
         }},
        {"DSR handshaking", [](DCB& d) { d.fBitFields |= DCB_fOutxDsrFlow; }},
        {"RTS toggling", [](DCB& d) { d.fBitFields |= DCB_fRtsControl; }},
    };
    for (const Case& c : cases) {
        // Starting from a fresh copy keeps one case's change out of the next.
        DCB refused = good;
        c.change(refused);
        EXPECT_FALSE(SetCommState(handle, &refused)) << c.what;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.what;
        const termios settings = device.lineSettings();
        EXPECT_EQ(cfgetospeed(&settings), B19200) << c.what;
        DCB kept{};
        GetCommState(handle, &kept);
        EXPECT_TRUE(sameBlock(kept, good)) << c.what;
    }
}

TEST_F(CommState, FlowControlReachesTheTty) {
    DCB dcb = built("baud=9600 parity=N data=8 stop=1");
    // The flags go from 0x1011 to 0x1317. CTS flow becomes CRTSCTS, fOutX becomes IXON, fInX
    // becomes IXOFF, and fParity becomes INPCK even though the parity itself is none.
    dcb.fBitFields |= DCB_fOutxCtsFlow | DCB_fOutX | DCB_fInX | DCB_fParity;
    ASSERT_TRUE(SetCommState(handle, &dcb));
    const termios settings = device.lineSettings();
    EXPECT_NE(settings.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | INPCK), IXON | IXOFF | INPCK);
}

TEST_F(CommState, InvalidHandleFails) {
    DCB dcb{};
    EXPECT_FALSE(GetCommState(INVALID_HANDLE_VALUE, &dcb));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(SetCommState(handleFromLong(0), &dcb));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

} // namespace
