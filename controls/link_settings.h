#pragma once
// The settings a transport offers besides ILinkora, which Comm forwards to: the serial
// transport implements SerialSettings, the TCP transport NetSettings.
#include <QString>

#include <cstdint>

namespace portlynx {

class SerialSettings {
public:
    virtual ~SerialSettings() = default;
    virtual std::int16_t CommPort() const = 0;
    // Ignored while the port is open.
    virtual void SetCommPort(std::int16_t port) = 0;
    virtual std::int32_t BaudRate() const = 0;
    // Ignored while the port is open; any value passes.
    virtual void SetBaudRate(std::int32_t rate) = 0;
};

class NetSettings {
public:
    virtual ~NetSettings() = default;
    virtual QString RemoteHost() const = 0;
    // Closes the socket first unless it is already closed.
    virtual void SetRemoteHost(const QString& host) = 0;
    virtual std::int32_t RemotePort() const = 0;
    // Ignored while connected.
    virtual void SetRemotePort(std::int32_t port) = 0;
};

} // namespace portlynx
