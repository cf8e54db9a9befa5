#pragma once
// The port enumeration control's behaviour: finds the machine's serial ports and reads the
// settings and capabilities of a port handle the host holds. It keeps no state; it raises its
// events through CommInfoEvents, which the automation object around it turns into events of
// the host. Failures are events or zeroed results, never errors.
#include "controls/port_records.h"
#include "platform/serial/comm_types.h"

#include <QString>

#include <cstdint>

namespace portlynx {

class CommInfoEvents {
public:
    virtual ~CommInfoEvents() = default;
    // A port that exists, free or busy; a busy port's properties are zeroed.
    virtual void SerialExist(std::int16_t commPort, bool isBusy, win32::COMMPROP& prop) = 0;
    // Probing the port failed for another reason than absence or being busy.
    virtual void ErrMSG(std::int16_t portNr, std::int32_t errNr, const QString& description) = 0;
};

class CommInfo {
public:
    static constexpr std::int16_t kLastPort = 256;

    explicit CommInfo(CommInfoEvents& events) : m_events(events) {}

    // Probes the ports 1 to 256 in order, without dispatching messages, and returns those that
    // exist under their number in decimal.
    PortCollection EnumAll();
    SimpleInfo SerialExist(std::int16_t CommPort);
    // The flag word of the handle's device control block; zeroed fields for an invalid handle.
    DCB_fBitFields GetDCBinfo(std::int32_t hDev);
    // The platform's own result: non-zero (1) when the handle was closed, 0 otherwise.
    std::int16_t SerialClose(std::int32_t hDev);
    // Zeroed for an invalid handle.
    win32::COMMPROP GetProperties(std::int32_t hDev);

private:
    CommInfoEvents& m_events;
};

} // namespace portlynx
