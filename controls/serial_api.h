#pragma once
// The serial transport: carries the communication control's link over a serial port. The port
// is opened exclusively with 1024-byte queues and 8 data bits, no parity, 1 stop bit at the
// chosen rate; a 50 ms poll reads what the driver has queued. Failures go to the containing
// control's RaiseError with source Serial.
#include "controls/linkora.h"
#include "platform/serial/comm_types.h"

#include <QByteArray>
#include <QTimer>

#include <cstdint>

namespace portlynx {

class SerialAPI final : public ILinkora {
public:
    explicit SerialAPI(CommCallbacks& container);
    // Closes the port as assigning CommOpen = False does.
    ~SerialAPI() override;
    SerialAPI(const SerialAPI&) = delete;
    SerialAPI& operator=(const SerialAPI&) = delete;

    // The port opened is "\\.\COM" and the number; ignored while the port is open.
    std::int16_t CommPort() const { return m_CommPort; }
    void SetCommPort(std::int16_t value);
    // Ignored while the port is open; any value passes (the driver may refuse it at open).
    std::int32_t BaudRate() const { return m_BaudRate; }
    void SetBaudRate(std::int32_t value);

    // ILinkora
    bool CommOpen() const override { return IsOpen(); }
    void SetCommOpen(bool& value) override;
    QByteArray InputData() override;
    std::int32_t InputCount() const override { return BufferLength(); }
    void SetOutputData(QByteArray& text) override;

    // The transport's own CommOpen function: opens the port unless it is open already and
    // tells whether it is open. A failed step closes the handle and reports the error.
    bool CommOpenPort();
    bool IsOpen() const { return m_hDev != 0; }
    std::int32_t BufferLength() const { return static_cast<std::int32_t>(m_Buffer.size()); }

private:
    void ReadData(bool discard);
    bool WriteData(const QByteArray& text);
    void raiseLastError();
    win32::HANDLE handle() const { return win32::handleFromLong(m_hDev); }

    CommCallbacks& m_container;
    QByteArray m_LastOutput;
    std::int32_t m_hDev = 0;
    std::int16_t m_CommPort = 1;
    std::int32_t m_BaudRate = 9600;
    win32::DCB m_DCB{};
    win32::COMMTIMEOUTS m_Timeouts{};
    win32::OVERLAPPED m_WriteOverlapped{};
    QByteArray m_Buffer;
    QTimer TimerBuffer;
};

} // namespace portlynx
