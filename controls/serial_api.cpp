#include "controls/serial_api.h"

#include "controls/delay_ms.h"
#include "platform/core/last_error.h"
#include "platform/serial/comm_api.h"
#include "platform/serial/port_names.h"

#include <algorithm>

namespace portlynx {

namespace {

constexpr int kReadPollMs = 50;
constexpr win32::DWORD kQueueSize = 1024;
constexpr std::int16_t kSettleMs = 150;

} // namespace

SerialAPI::SerialAPI(CommCallbacks& container) : m_container(container) {
    TimerBuffer.setInterval(kReadPollMs);
    QObject::connect(&TimerBuffer, &QTimer::timeout, &TimerBuffer, [this] { ReadData(false); });
}

SerialAPI::~SerialAPI() {
    bool close = false;
    SetCommOpen(close);
}

void SerialAPI::SetCommPort(std::int16_t value) {
    if (!IsOpen())
        m_CommPort = value;
}

void SerialAPI::SetBaudRate(std::int32_t value) {
    if (!IsOpen())
        m_BaudRate = value;
}

void SerialAPI::SetCommOpen(bool& value) {
    if (IsOpen() && !value) {
        win32::CloseHandle(handle());
        m_hDev = 0;
    } else if (!IsOpen() && value) {
        CommOpenPort();
    }
    // Text not yet taken is lost, also when an open port is opened again.
    m_Buffer.clear();
    if (IsOpen())
        TimerBuffer.start();
    else
        TimerBuffer.stop();
}

QByteArray SerialAPI::InputData() {
    QByteArray taken;
    taken.swap(m_Buffer);
    return taken;
}

void SerialAPI::SetOutputData(QByteArray& text) {
    m_LastOutput = text;
    if (IsOpen())
        WriteData(text);
}

bool SerialAPI::CommOpenPort() {
    using namespace win32;
    if (m_hDev != 0)
        return true;
    m_hDev = longFromHandle(CreateFileA(serial::portName(m_CommPort).c_str(),
                                        GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    const std::string definition = "baud=" + std::to_string(m_BaudRate) + " parity=N data=8 stop=1";
    m_Timeouts = {MAXDWORD, 0, 1000, 1000, 0};
    const bool opened =
        handle() != INVALID_HANDLE_VALUE && SetupComm(handle(), kQueueSize, kQueueSize) &&
        PurgeComm(handle(), PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR) &&
        SetCommTimeouts(handle(), &m_Timeouts) && GetCommState(handle(), &m_DCB) &&
        BuildCommDCBA(definition.c_str(), &m_DCB) && SetCommState(handle(), &m_DCB);
    if (!opened) {
        // The error is the failed step's, not the close's.
        const DWORD error = GetLastError();
        if (handle() != INVALID_HANDLE_VALUE)
            CloseHandle(handle());
        m_hDev = 0;
        m_container.RaiseError(static_cast<std::int32_t>(error), QString(), Serial);
        return false;
    }
    // What the device sent while the line settled is thrown away.
    DelayMs(kSettleMs);
    ReadData(true);
    return true;
}

void SerialAPI::ReadData(bool discard) {
    using namespace win32;
    if (m_hDev == 0)
        return;
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(handle(), &errors, &status)) {
        raiseLastError();
        return;
    }
    if (status.cbInQue == 0)
        return;
    char bytes[kQueueSize];
    DWORD read = 0;
    if (!ReadFile(handle(), bytes, std::min(status.cbInQue, kQueueSize), &read, nullptr)) {
        raiseLastError();
        return;
    }
    m_Buffer.append(bytes, static_cast<qsizetype>(read));
    if (discard)
        m_Buffer.clear();
    if (DataArrived)
        DataArrived();
}

bool SerialAPI::WriteData(const QByteArray& text) {
    using namespace win32;
    if (m_hDev == 0)
        return false;
    DWORD written = 0;
    if (!WriteFile(handle(), text.constData(), static_cast<DWORD>(text.size()), &written,
                   &m_WriteOverlapped)) {
        raiseLastError();
        return false;
    }
    if (OutSent)
        OutSent(m_LastOutput);
    // The handler of OutSent may have closed the port.
    if (IsOpen() && !TimerBuffer.isActive())
        TimerBuffer.start();
    return true;
}

void SerialAPI::raiseLastError() {
    m_container.RaiseError(static_cast<std::int32_t>(win32::GetLastError()), QString(), Serial);
}

} // namespace portlynx
