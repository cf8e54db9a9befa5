#pragma once
// Opens a port the way the communication controls do. Header only: tests that use it link the
// serial layer themselves.
#include "platform/serial/comm_api.h"
#include "platform/serial/port_names.h"

namespace test {

inline win32::HANDLE openPort(int port,
                              win32::DWORD access = win32::GENERIC_READ | win32::GENERIC_WRITE) {
    return win32::CreateFileA(serial::portName(port).c_str(), access, 0, nullptr,
                              win32::OPEN_EXISTING, win32::FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Sets the line as the serial transport does, which also makes it binary.
inline bool setLine(win32::HANDLE handle,
                    const char* definition = "baud=9600 parity=N data=8 stop=1") {
    win32::DCB dcb{};
    return win32::GetCommState(handle, &dcb) && win32::BuildCommDCBA(definition, &dcb) &&
           win32::SetCommState(handle, &dcb);
}

} // namespace test
