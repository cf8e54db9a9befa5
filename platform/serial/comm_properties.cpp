// GetCommProperties: what the layer can set on any tty, and what the device reports itself.
#include "platform/serial/comm_api.h"

#include "platform/serial/line_settings.h"
#include "platform/serial/tty_port.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

namespace win32 {

namespace {

// What a UART driver tells of itself; a pseudo-terminal or a driver without the request tells
// nothing, and then no rate limit is known.
struct DeviceReport {
    bool uart = false;
    DWORD maxRate = 0;
};

DeviceReport reportOf(int fd) {
    serial_struct info{};
    if (::ioctl(fd, TIOCGSERIAL, &info) != 0 || info.type == PORT_UNKNOWN)
        return {};
    return {true, info.baud_base > 0 ? static_cast<DWORD>(info.baud_base) : 0};
}

} // namespace

BOOL GetCommProperties(HANDLE hFile, COMMPROP* lpCommProp) {
    *lpCommProp = COMMPROP{};
    const serial::PortRef port = serial::findPort(hFile);
    if (!port)
        return FALSE;
    const DeviceReport device = reportOf(port->fd);

    COMMPROP prop{};
    prop.wPacketLength = sizeof(COMMPROP);
    prop.wPacketVersion = 2;
    prop.dwServiceMask = SP_SERIALCOMM;
    prop.dwProvSubType = device.uart ? PST_RS232 : PST_UNSPECIFIED;
    prop.dwProvCapabilities =
        PCF_RTSCTS | PCF_PARITY_CHECK | PCF_XONXOFF | PCF_SETXCHAR | PCF_TOTALTIMEOUTS;
    prop.dwSettableParams =
        SP_PARITY | SP_BAUD | SP_DATABITS | SP_STOPBITS | SP_HANDSHAKING | SP_PARITY_CHECK;
    // The rates the tty takes up to the device's limit; those the platform has no bit for are
    // told by the bit for other rates.
    for (const serial::LineRate& rate : serial::lineRates()) {
        if (device.maxRate != 0 && rate.rate > device.maxRate)
            break;
        prop.dwSettableBaud |= rate.baudBit != 0 ? rate.baudBit : BAUD_USER;
        prop.dwMaxBaud = rate.baudBit != 0 ? rate.baudBit : BAUD_USER;
    }
    prop.wSettableData = DATABITS_5 | DATABITS_6 | DATABITS_7 | DATABITS_8;
    prop.wSettableStopParity = STOPBITS_10 | STOPBITS_15 | STOPBITS_20 | PARITY_NONE | PARITY_ODD |
                               PARITY_EVEN | PARITY_MARK | PARITY_SPACE;
    *lpCommProp = prop;
    return serial::succeed();
}

} // namespace win32
