/*
 * Runs a serial port as an event-driven link. SetCommOpen opens or closes the port and starts or
 * stops the poll timer; each tick runs ReadData, which moves driver bytes into m_Buffer through
 * TakeQueued and raises DataArrived when it grew. InputData then hands the buffer over, while
 * output goes straight to the port through WriteData. A non-zero m_hDev marks the port as open,
 * and it is tested again after OutSent and after the pumping wait, since either can close the
 * port.
 */
#include "controls/serial_api.h"

#include "controls/delay_ms.h"
#include "platform/core/last_error.h"
#include "platform/serial/comm_api.h"
#include "platform/serial/port_names.h"

#include <QLoggingCategory>

#include <algorithm>

namespace portlynx {

namespace {

// Opens, closes, failures and dropped text of the serial transport; off unless a logging rule
// switches it on.
Q_LOGGING_CATEGORY(lcSerial, "portlynx.serial", QtWarningMsg)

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
        qCInfo(lcSerial, "%s closed", portName().c_str());
    } else if (!IsOpen() && value) {
        CommOpenPort();
    }
    // Text not yet taken is lost, also when an open port is opened again.
    if (!m_Buffer.isEmpty())
        qCInfo(lcSerial, "dropped %lld bytes not taken from %s",
               static_cast<long long>(m_Buffer.size()), portName().c_str());
    m_Buffer.clear();
    // Goes by the real state, not by value, because CommOpenPort may have failed.
    if (IsOpen())
        TimerBuffer.start();
    else
        TimerBuffer.stop();
}

QByteArray SerialAPI::InputData() {
    // What the port holds by now comes too; a port that cannot be read is left for the poll to
    // report.
    if (IsOpen())
        TakeQueued();
    // The swap hands each byte out once. Bytes fetched here raise no DataArrived, since that comes
    // from ReadData.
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
    m_hDev = longFromHandle(CreateFileA(portName().c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    const std::string definition = "baud=" + std::to_string(m_BaudRate) + " parity=N data=8 stop=1";
    // Writes may take 1000 ms per byte, so 5 bytes have 5 seconds. Reads may wait 1000 ms in
    // total, but TakeQueued asks for no more than is queued.
    m_Timeouts = {MAXDWORD, 0, 1000, 1000, 0};
    // The chain stops at the first failing step, which keeps its error for GetLastError.
    // GetCommState comes before BuildCommDCBA because the definition string sets only some members
    // of m_DCB.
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
        // Cleared before RaiseError, so a handler that asks finds the port closed.
        m_hDev = 0;
        qCInfo(lcSerial, "%s failed to open: error %u", portName().c_str(),
               static_cast<unsigned>(error));
        m_container.RaiseError(static_cast<std::int32_t>(error), QString(), Serial);
        return false;
    }
    qCInfo(lcSerial, "%s open at %d bit/s", portName().c_str(), m_BaudRate);
    // What the device sent while the line settled is thrown away.
    DelayMs(kSettleMs);
    // DelayMs pumps messages, so the port may be closed by now; ReadData then returns at once.
    ReadData(true);
    return true;
}

bool SerialAPI::TakeQueued() {
    using namespace win32;
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(handle(), &errors, &status))
        return false;
    if (status.cbInQue == 0)
        return true;
    char bytes[kQueueSize];
    DWORD read = 0;
    // Capped at the size of bytes: with 1500 reported, 1024 are read now and the rest waits for a
    // later call.
    if (!ReadFile(handle(), bytes, std::min(status.cbInQue, kQueueSize), &read, nullptr))
        return false;
    m_Buffer.append(bytes, static_cast<qsizetype>(read));
    return true;
}

void SerialAPI::ReadData(bool discard) {
    if (m_hDev == 0)
        return;
    // Text left over from earlier polls must not raise DataArrived again, so only growth counts.
    const qsizetype before = m_Buffer.size();
    if (!TakeQueued()) {
        raiseLastError("reading");
        return;
    }
    if (m_Buffer.size() == before)
        return;
    if (discard) {
        qCInfo(lcSerial, "dropped %lld bytes received while %s settled",
               static_cast<long long>(m_Buffer.size()), portName().c_str());
        m_Buffer.clear();
    }
    if (DataArrived)
        DataArrived();
}

bool SerialAPI::WriteData(const QByteArray& text) {
    using namespace win32;
    if (m_hDev == 0)
        return false;
    DWORD written = 0;
    // The port was opened without FILE_FLAG_OVERLAPPED, so this call returns only when the write
    // has finished or timed out, even though an OVERLAPPED is passed.
    if (!WriteFile(handle(), text.constData(), static_cast<DWORD>(text.size()), &written,
                   &m_WriteOverlapped)) {
        raiseLastError("writing");
        return false;
    }
    if (OutSent)
        OutSent(m_LastOutput);
    // The handler of OutSent may have closed the port.
    if (IsOpen() && !TimerBuffer.isActive())
        TimerBuffer.start();
    return true;
}

std::string SerialAPI::portName() const {
    return serial::portName(m_CommPort);
}

void SerialAPI::raiseLastError(const char* operation) {
    // Read first, before logging or another call can replace the thread's last error.
    const win32::DWORD error = win32::GetLastError();
    qCInfo(lcSerial, "%s %s failed: error %u", operation, portName().c_str(),
           static_cast<unsigned>(error));
    m_container.RaiseError(static_cast<std::int32_t>(error), QString(), Serial);
}

} // namespace portlynx
