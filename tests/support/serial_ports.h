#pragma once
// Serial ports for tests: pseudo-terminal pairs linked as "comN" in a device folder of the
// test's own, with the test playing the device on the other side. While a SerialPorts exists,
// the default mapping of ports looks at an empty system folder of its own, never at the
// machine's ttys.
#include "tests/support/temp_folder.h"

#include <QByteArray>
#include <QString>

#include <termios.h>

#include <map>
#include <memory>

namespace test {

class PtyPort {
public:
    PtyPort();
    ~PtyPort();
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    // The tty a port link points at.
    QString ttyPath() const { return m_ttyPath; }

    // The device sends bytes to the port.
    void send(const QByteArray& bytes) const;
    // What the port sent to the device, read until the count arrived or the time passed.
    QByteArray receive(int count, int timeoutMs = 5000) const;
    // Waits, without dispatching events, until the port's input queue holds the count of bytes.
    bool waitUntilQueued(int count, int timeoutMs = 5000) const;
    // The line settings of the tty as the port set them.
    termios lineSettings() const;
    void setLineSettings(const termios& settings) const;
    // Closes the device side for good, as an unplugged adapter would.
    void unplug();

private:
    int m_device = -1;
    int m_tty = -1;
    QString m_ttyPath;
};

class SerialPorts {
public:
    SerialPorts();
    ~SerialPorts();
    SerialPorts(const SerialPorts&) = delete;
    SerialPorts& operator=(const SerialPorts&) = delete;

    // A new pseudo-terminal pair linked as the port.
    PtyPort& add(int port);
    // Links the port to any path.
    void link(int port, const QString& target) const;

    QString deviceFolder() const { return m_devices.path(); }
    // The folder that stands for "/" in the default mapping of ports.
    QString systemRoot() const { return m_system.path(); }

private:
    TempFolder m_devices;
    TempFolder m_system;
    QByteArray m_savedDevices;
    QByteArray m_savedSystemRoot;
    std::map<int, std::unique_ptr<PtyPort>> m_ports;
};

} // namespace test
