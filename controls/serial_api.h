#pragma once
// The serial transport: carries the communication control's link over a serial port. The port
// is opened exclusively with 1024-byte queues and 8 data bits, no parity, 1 stop bit at the
// chosen rate; a 50 ms poll reads what the driver has queued. Failures go to the containing
// control's RaiseError with source Serial.
#include "controls/link_settings.h"
#include "controls/linkora.h"
#include "platform/serial/comm_types.h"

#include <QByteArray>
#include <QTimer>

#include <cstdint>
#include <string>

namespace portlynx {

class SerialAPI final : public ILinkora, public SerialSettings {
public:
    explicit SerialAPI(CommCallbacks& container);
    // Closes the port as assigning CommOpen = False does.
    ~SerialAPI() override;
    SerialAPI(const SerialAPI&) = delete;
    SerialAPI& operator=(const SerialAPI&) = delete;

    // SerialSettings. The port opened is "\\.\COM" and the number; the driver may refuse a
    // rate at the next open.
    std::int16_t CommPort() const override { return m_CommPort; }
    void SetCommPort(std::int16_t value) override;
    std::int32_t BaudRate() const override { return m_BaudRate; }
    void SetBaudRate(std::int32_t value) override;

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
    // Moves what the port's queue holds, at most 1024 bytes, into the received text; false when
    // the port cannot be read, with the reason in the last error.
    bool TakeQueued();
    void ReadData(bool discard);
    bool WriteData(const QByteArray& text);
    // The platform's name of the port, "\\.\COM" and its number.
    std::string portName() const;
    // Reports the thread's last error of the operation ("reading", "writing") as a Serial error.
    void raiseLastError(const char* operation);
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
