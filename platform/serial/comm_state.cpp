// GetCommState, SetCommState and BuildCommDCBA.
#include "platform/serial/comm_api.h"

#include "platform/serial/line_rate.h"
#include "platform/serial/line_settings.h"
#include "platform/serial/tty_port.h"

#include <sys/ioctl.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>

namespace win32 {

namespace {

// DTR and RTS follow the block's control modes where the flow control does not drive them.
void setModemLines(int fd, const DCB& dcb) {
    // Each mode is a two-bit field, masked out and shifted down to compare with the constants:
    // 0x1000 in the flag word gives 1, RTS_CONTROL_ENABLE.
    const DWORD dtr = (dcb.fBitFields & DCB_fDtrControl) >> kDtrControlShift;
    const DWORD rts = (dcb.fBitFields & DCB_fRtsControl) >> kRtsControlShift;
    // TIOCMBIS sets only the bits it is given and TIOCMBIC clears only those, so a line left out
    // of both masks keeps its state.
    int raise = 0;
    int lower = 0;
    (dtr == DTR_CONTROL_ENABLE ? raise : lower) |= TIOCM_DTR;
    if (rts != RTS_CONTROL_HANDSHAKE)
        (rts == RTS_CONTROL_ENABLE ? raise : lower) |= TIOCM_RTS;
    // A pseudo-terminal has no modem lines; there the calls fail and mean nothing.
    ::ioctl(fd, TIOCMBIS, &raise);
    ::ioctl(fd, TIOCMBIC, &lower);
}

std::string lowercase(std::string_view text) {
    std::string result(text);
    // The cast to unsigned char is required: std::tolower is undefined for a negative char other
    // than EOF.
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

bool readNumber(std::string_view text, DWORD& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be one number that fits: "9600" is read, while "9600x", "-1" and an
    // empty text are refused.
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// One "key=value" of a definition text into the block; false when it cannot be read.
bool readSetting(std::string_view key, std::string_view value, DCB& dcb) {
    DWORD number = 0;
    // A value that fails its check falls through the other keys to the final false, so "baud=fast"
    // and "data=9" are refused like an unknown key.
    if (key == "baud" && readNumber(value, number)) {
        dcb.BaudRate = number;
        return true;
    }
    if (key == "data" && readNumber(value, number) && number >= 5 && number <= 8) {
        dcb.ByteSize = static_cast<BYTE>(number);
        return true;
    }
    if (key == "stop") {
        // Compared as text, so "1.5" needs no fraction parsing; "2.0" is not accepted.
        static constexpr std::pair<std::string_view, BYTE> kStopBits[] = {
            {"1", ONESTOPBIT}, {"1.5", ONE5STOPBITS}, {"2", TWOSTOPBITS}};
        for (const auto& [text, stopBits] : kStopBits) {
            if (value == text) {
                dcb.StopBits = stopBits;
                return true;
            }
        }
        return false;
    }
    if (key == "parity" && value.size() == 1) {
        // The position of the letter is the parity constant: "E" arrives in lower case, is found
        // at 2 and so gives EVENPARITY. The order of the letters must follow those constants.
        const std::string_view parities = "noems";
        const auto parity = parities.find(value.front());
        if (parity == std::string_view::npos)
            return false;
        dcb.Parity = static_cast<BYTE>(parity);
        dcb.fBitFields =
            parity == NOPARITY ? dcb.fBitFields & ~DCB_fParity : dcb.fBitFields | DCB_fParity;
        return true;
    }
    return false;
}

} // namespace

// Answers from the block kept with the port, without asking the tty. SetCommState replaces that
// block only after the tty has taken the new settings.
BOOL GetCommState(HANDLE hFile, DCB* lpDCB) {
    const serial::PortRef port = serial::findPort(hFile);
    if (!port)
        return FALSE;
    *lpDCB = port->dcb;
    return serial::succeed();
}

BOOL SetCommState(HANDLE hFile, const DCB* lpDCB) {
    const serial::PortRef port = serial::findPort(hFile);
    if (!port)
        return FALSE;
    termios before{};
    if (::tcgetattr(port->fd, &before) != 0)
        return serial::fail(serial::errorFromTtyErrno(errno));
    // applyDcb changes a copy, so a refused block leaves the tty untouched and the earlier
    // settings at hand for the way back.
    termios settings = before;
    if (const DWORD error = serial::applyDcb(*lpDCB, settings); error != ERROR_SUCCESS)
        return serial::fail(error);
    if (::tcsetattr(port->fd, TCSANOW, &settings) != 0)
        return serial::fail(serial::errorFromTtyErrno(errno));
    // A driver may put in another rate, size or parity than asked for without saying so; a
    // pseudo-terminal, for one, always keeps 8 bits without parity.
    constexpr tcflag_t kFraming = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
    termios taken{};
    // A rate with a speed constant is checked by reading the speed back. Any other rate has to be
    // set by a separate call, after tcsetattr, and that call's result decides.
    const bool rateTaken = serial::hasSpeedConstant(lpDCB->BaudRate)
                               ? ::tcgetattr(port->fd, &taken) == 0 &&
                                     cfgetospeed(&taken) == cfgetospeed(&settings)
                               : serial::setLineRate(port->fd, lpDCB->BaudRate);
    // Read again here because the branch for other rates has not filled the record; only the
    // framing and flow control bits are compared.
    if (!rateTaken || ::tcgetattr(port->fd, &taken) != 0 ||
        (taken.c_cflag & kFraming) != (settings.c_cflag & kFraming)) {
        ::tcsetattr(port->fd, TCSANOW, &before);
        // The saved termios settings are not enough for an earlier rate without a speed constant,
        // so that rate is set again from the stored block.
        if (!serial::hasSpeedConstant(port->dcb.BaudRate))
            serial::setLineRate(port->fd, port->dcb.BaudRate);
        return serial::fail(ERROR_INVALID_PARAMETER);
    }
    // From here on nothing fails. The modem lines and the stored block change only now, so after a
    // refusal GetCommState still gives the old settings.
    setModemLines(port->fd, *lpDCB);
    port->dcb = *lpDCB;
    port->dcb.DCBlength = sizeof(DCB);
    return serial::succeed();
}

BOOL BuildCommDCBA(const char* lpDef, DCB* lpDCB) {
    // Work goes on in a copy that starts from the caller's block: settings the text does not name
    // keep their values, and an unreadable text changes nothing.
    DCB dcb = *lpDCB;
    const std::string definition = lowercase(lpDef == nullptr ? "" : lpDef);
    std::string_view rest = definition;
    // Takes one setting per turn, parted by spaces or tabs. A repeated key overwrites the earlier
    // one, and a null or empty text skips the loop but still gets the flags below.
    while (!rest.empty()) {
        const auto start = rest.find_first_not_of(" \t");
        if (start == std::string_view::npos)
            break;
        rest.remove_prefix(start);
        const std::string_view setting = rest.substr(0, rest.find_first_of(" \t"));
        rest.remove_prefix(setting.size());
        const auto equals = setting.find('=');
        if (equals == std::string_view::npos ||
            !readSetting(setting.substr(0, equals), setting.substr(equals + 1), dcb))
            return serial::fail(ERROR_INVALID_PARAMETER);
    }
    dcb.DCBlength = sizeof(DCB);
    // The two-bit modes must be cleared before the new ones are set: RTS_CONTROL_HANDSHAKE (2)
    // combined with RTS_CONTROL_ENABLE (1) would give 3, RTS_CONTROL_TOGGLE. The parity flag is
    // left out, as readSetting may just have set it.
    dcb.fBitFields &= ~(DCB_fOutxCtsFlow | DCB_fOutxDsrFlow | DCB_fDtrControl |
                        DCB_fDsrSensitivity | DCB_fOutX | DCB_fInX | DCB_fRtsControl);
    // Adds up to 0x1011: binary 0x1, DTR on 0x10 and RTS on 0x1000.
    dcb.fBitFields |= DCB_fBinary | (DTR_CONTROL_ENABLE << kDtrControlShift) |
                      (RTS_CONTROL_ENABLE << kRtsControlShift);
    *lpDCB = dcb;
    return serial::succeed();
}

} // namespace win32
