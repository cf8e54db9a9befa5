/*
 * Translates serial line settings both ways between a DCB and a termios, with one rate table
 * serving both directions. dcbFromTermios describes the state a tty is in; applyDcb checks a whole
 * block before it changes anything, then resets the termios to raw and adds the block's settings
 * on top, so a refused block leaves the termios untouched. No function here works on a descriptor:
 * the caller fetches the termios beforehand and stores it afterwards.
 */
#include "platform/serial/line_settings.h"

#include <algorithm>

namespace serial {

namespace {

using namespace win32;

// Rates are whole numbers, so 134.5 baud is listed as 134. Both lookups take the first match, so
// rates and speeds must stay unique.
constexpr LineRate kLineRates[] = {
    {50, B50, 0},
    {75, B75, BAUD_075},
    {110, B110, BAUD_110},
    {134, B134, BAUD_134_5},
    {150, B150, BAUD_150},
    {200, B200, 0},
    {300, B300, BAUD_300},
    {600, B600, BAUD_600},
    {1200, B1200, BAUD_1200},
    {1800, B1800, BAUD_1800},
    {2400, B2400, BAUD_2400},
    {4800, B4800, BAUD_4800},
    {9600, B9600, BAUD_9600},
    {19200, B19200, BAUD_19200},
    {38400, B38400, BAUD_38400},
    {57600, B57600, BAUD_57600},
    {115200, B115200, BAUD_115200},
    {230400, B230400, 0},
    {460800, B460800, 0},
    {500000, B500000, 0},
    {576000, B576000, 0},
    {921600, B921600, 0},
    {1000000, B1000000, 0},
    {1152000, B1152000, 0},
    {1500000, B1500000, 0},
    {2000000, B2000000, 0},
    {2500000, B2500000, 0},
    {3000000, B3000000, 0},
    {3500000, B3500000, 0},
    {4000000, B4000000, 0},
};

// The result points into the static table, so it stays valid for the whole run.
const LineRate* rateFor(DWORD rate) {
    const auto found = std::find_if(std::begin(kLineRates), std::end(kLineRates),
                                    [rate](const LineRate& r) { return r.rate == rate; });
    return found == std::end(kLineRates) ? nullptr : found;
}

// 0 means that no row has this speed. CreateFileA takes a zero BaudRate as the cue to ask lineRate
// for the true figure.
DWORD rateOf(speed_t speed) {
    const auto found = std::find_if(std::begin(kLineRates), std::end(kLineRates),
                                    [speed](const LineRate& r) { return r.speed == speed; });
    return found == std::end(kLineRates) ? 0 : found->rate;
}

// The shift brings the field down to bit 0, so that it compares directly with the unshifted
// DTR_CONTROL and RTS_CONTROL values.
DWORD field(DWORD word, DWORD mask, int shift) {
    return (word & mask) >> shift;
}

BYTE byteSizeOf(tcflag_t cflag) {
    // CSIZE covers several bits that hold one value, so they are compared together; testing single
    // bits would confuse the sizes. CS8 takes the default branch.
    switch (cflag & CSIZE) {
    case CS5:
        return 5;
    case CS6:
        return 6;
    case CS7:
        return 7;
    default:
        return 8;
    }
}

BYTE parityOf(tcflag_t cflag) {
    // PARENB comes first because the other two parity bits mean nothing without it. With CMSPAR
    // set, PARODD chooses mark over space instead of odd over even.
    if ((cflag & PARENB) == 0)
        return NOPARITY;
    if ((cflag & CMSPAR) != 0)
        return (cflag & PARODD) != 0 ? MARKPARITY : SPACEPARITY;
    return (cflag & PARODD) != 0 ? ODDPARITY : EVENPARITY;
}

} // namespace

std::span<const LineRate> lineRates() {
    return kLineRates;
}

void makeRaw(termios& settings) {
    // INPCK, IXON and IXOFF are cleared here, as CRTSCTS is below, so applyDcb needs code only for
    // switching them on.
    settings.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                          IXANY | IMAXBEL | INPCK);
    settings.c_oflag &= ~OPOST;
    settings.c_lflag &= ~(ECHO | ECHONL | ECHOE | ECHOK | ICANON | ISIG | IEXTEN);
    settings.c_cflag &= ~CRTSCTS;
    // CREAD turns the receiver on; CLOCAL ignores the modem control lines, so a cable without a
    // carrier signal still works.
    settings.c_cflag |= CREAD | CLOCAL;
    // With a minimum of one byte and no timer, a read on an idle line waits, or fails with EAGAIN
    // on a non-blocking descriptor, instead of returning 0 like an end of file.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
}

DCB dcbFromTermios(const termios& settings) {
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    dcb.BaudRate = rateOf(cfgetospeed(&settings));
    const bool hardwareFlow = (settings.c_cflag & CRTSCTS) != 0;
    // A termios holds no DTR setting, so DTR is reported as enabled. CRTSCTS covers both
    // directions and therefore shows up twice, as RTS handshaking here and as CTS output flow
    // below.
    dcb.fBitFields =
        DCB_fBinary | (DTR_CONTROL_ENABLE << kDtrControlShift) |
        ((hardwareFlow ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE) << kRtsControlShift);
    if ((settings.c_iflag & INPCK) != 0)
        dcb.fBitFields |= DCB_fParity;
    if (hardwareFlow)
        dcb.fBitFields |= DCB_fOutxCtsFlow;
    if ((settings.c_iflag & IXON) != 0)
        dcb.fBitFields |= DCB_fOutX;
    if ((settings.c_iflag & IXOFF) != 0)
        dcb.fBitFields |= DCB_fInX;
    dcb.ByteSize = byteSizeOf(settings.c_cflag);
    dcb.Parity = parityOf(settings.c_cflag);
    const bool twoStopBits = (settings.c_cflag & CSTOPB) != 0;
    // CSTOPB alone does not tell the length: with 5-bit characters it means one and a half stop
    // bits, otherwise two.
    dcb.StopBits = !twoStopBits ? ONESTOPBIT : dcb.ByteSize == 5 ? ONE5STOPBITS : TWOSTOPBITS;
    dcb.XonChar = static_cast<char>(settings.c_cc[VSTART]);
    dcb.XoffChar = static_cast<char>(settings.c_cc[VSTOP]);
    return dcb;
}

bool hasSpeedConstant(DWORD rate) {
    return rateFor(rate) != nullptr;
}

DWORD applyDcb(const DCB& dcb, termios& settings) {
    // The size check also protects the kSizes lookup below, which is indexed by ByteSize - 5.
    if (dcb.BaudRate == 0 || dcb.ByteSize < 5 || dcb.ByteSize > 8)
        return ERROR_INVALID_PARAMETER;
    // A UART sends one and a half stop bits only with 5-bit characters, two only with longer ones.
    const bool stopBitsFit = dcb.StopBits == ONESTOPBIT ||
                             (dcb.StopBits == ONE5STOPBITS && dcb.ByteSize == 5) ||
                             (dcb.StopBits == TWOSTOPBITS && dcb.ByteSize > 5);
    const DWORD dtr = field(dcb.fBitFields, DCB_fDtrControl, kDtrControlShift);
    const DWORD rts = field(dcb.fBitFields, DCB_fRtsControl, kRtsControlShift);
    // The tty has no DSR handshaking and no RTS toggling.
    if (dcb.Parity > SPACEPARITY || !stopBitsFit || (dcb.fBitFields & DCB_fOutxDsrFlow) != 0 ||
        dtr == DTR_CONTROL_HANDSHAKE || rts == RTS_CONTROL_TOGGLE)
        return ERROR_INVALID_PARAMETER;

    // No check follows this point. Raw mode has to come before the flags below, as it would wipe
    // the flow control and parity checking they switch on.
    makeRaw(settings);
    if (const LineRate* rate = rateFor(dcb.BaudRate)) {
        cfsetispeed(&settings, rate->speed);
        cfsetospeed(&settings, rate->speed);
    }
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    settings.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    settings.c_cflag |= kSizes[dcb.ByteSize - 5];
    // Indexed by the DCB's parity number, in the order none, odd, even, mark, space. Parity 3
    // gives PARENB, CMSPAR and PARODD, which parityOf reads back as MARKPARITY.
    static constexpr tcflag_t kParities[] = {0, PARENB | PARODD, PARENB, PARENB | CMSPAR | PARODD,
                                             PARENB | CMSPAR};
    settings.c_cflag |= kParities[dcb.Parity];
    if (dcb.StopBits != ONESTOPBIT)
        settings.c_cflag |= CSTOPB;
    // Either request turns on both directions, since the tty has one flag for the pair;
    // dcbFromTermios then reports both.
    if ((dcb.fBitFields & DCB_fOutxCtsFlow) != 0 || rts == RTS_CONTROL_HANDSHAKE)
        settings.c_cflag |= CRTSCTS;
    if ((dcb.fBitFields & DCB_fParity) != 0)
        settings.c_iflag |= INPCK;
    if ((dcb.fBitFields & DCB_fOutX) != 0)
        settings.c_iflag |= IXON;
    if ((dcb.fBitFields & DCB_fInX) != 0)
        settings.c_iflag |= IXOFF;
    settings.c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
    settings.c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);
    return ERROR_SUCCESS;
}

} // namespace serial
