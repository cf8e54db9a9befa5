/*
 * Finds out whether a serial port exists by trying to open it, and reads the settings and
 * capabilities of handles the host passes in. EnumAll runs SerialExist for each port number, so a
 * full enumeration raises the same events as single probes, all before its collection is returned.
 */
#include "controls/comm_info.h"

#include "controls/dcb_flags.h"
#include "controls/system_error_text.h"
#include "platform/core/last_error.h"
#include "platform/serial/comm_api.h"
#include "platform/serial/port_names.h"

namespace portlynx {

PortCollection CommInfo::EnumAll() {
    PortCollection found;
    for (std::int16_t port = 1; port <= kLastPort; ++port) {
        const SimpleInfo info = SerialExist(port);
        if (info.Exist != 0)
            found.push_back({QString::number(info.PortNumber), info});
    }
    return found;
}

SimpleInfo CommInfo::SerialExist(std::int16_t CommPort) {
    using namespace win32;
    // Starts as absent and not busy, so the paths below set only what they find to be different.
    SimpleInfo result{CommPort, toBoolean(false), toBoolean(false)};
    // Share mode 0 asks for the port alone, so one already open elsewhere fails with
    // ERROR_ACCESS_DENIED, read below as busy.
    const HANDLE handle = CreateFileA(serial::portName(CommPort).c_str(), GENERIC_ALL, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        result.Exist = toBoolean(true);
        COMMPROP prop = GetProperties(longFromHandle(handle));
        m_events.SerialExist(CommPort, false, prop);
        // Closed only after the event, so the port stays taken while the host's handler runs.
        CloseHandle(handle);
        return result;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND)
        return result;
    if (error == ERROR_ACCESS_DENIED) {
        result.Exist = toBoolean(true);
        result.IsBusy = toBoolean(true);
        COMMPROP prop = GetProperties(-1);
        m_events.SerialExist(CommPort, true, prop);
        return result;
    }
    const auto number = static_cast<std::int32_t>(error);
    // Exist stays false here, so EnumAll leaves the port out although the host was told of the
    // error.
    m_events.ErrMSG(CommPort, number, GetSystemErrorText(number));
    return result;
}

DCB_fBitFields CommInfo::GetDCBinfo(std::int32_t hDev) {
    win32::DCB dcb{};
    win32::GetCommState(win32::handleFromLong(hDev), &dcb);
    return DecodeDCBFlags(static_cast<std::int32_t>(dcb.fBitFields));
}

std::int16_t CommInfo::SerialClose(std::int32_t hDev) {
    return static_cast<std::int16_t>(win32::CloseHandle(win32::handleFromLong(hDev)));
}

win32::COMMPROP CommInfo::GetProperties(std::int32_t hDev) {
    win32::COMMPROP prop{};
    win32::GetCommProperties(win32::handleFromLong(hDev), &prop);
    return prop;
}

} // namespace portlynx
