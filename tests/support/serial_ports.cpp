/*
 * Builds serial ports out of pseudo-terminal pairs: the test reads and writes the device side,
 * while the code under test opens the tty side through a "comN" link. Two environment variables
 * point the port mapping at temporary folders for as long as a SerialPorts lives. The device side
 * never blocks, so each wait is a loop with its own deadline.
 */
#include "tests/support/serial_ports.h"

#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace test {

namespace {

using Clock = std::chrono::steady_clock;

bool before(Clock::time_point deadline) {
    return Clock::now() < deadline;
}

Clock::time_point after(int milliseconds) {
    return Clock::now() + std::chrono::milliseconds(milliseconds);
}

} // namespace

PtyPort::PtyPort() {
    char name[256] = {};
    if (::openpty(&m_device, &m_tty, name, nullptr, nullptr) != 0)
        throw std::runtime_error("cannot open a pseudo-terminal pair");
    m_ttyPath = QString::fromLocal8Bit(name);
    ::fcntl(m_device, F_SETFL, ::fcntl(m_device, F_GETFL) | O_NONBLOCK);
    // The device side passes bytes through unchanged.
    termios raw{};
    ::tcgetattr(m_device, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(m_device, TCSANOW, &raw);
}

PtyPort::~PtyPort() {
    // Does nothing if the test has already unplugged the device, as the descriptor is then -1.
    unplug();
    ::close(m_tty);
}

void PtyPort::send(const QByteArray& bytes) const {
    qsizetype done = 0;
    const auto deadline = after(5000);
    while (done < bytes.size() && before(deadline)) {
        // A full queue makes the write fail at once instead of blocking; the loop then sleeps a
        // millisecond and tries again from the first unsent byte.
        const ssize_t count = ::write(m_device, bytes.constData() + done, bytes.size() - done);
        if (count > 0)
            done += count;
        else
            QThread::usleep(1000);
    }
    if (done < bytes.size())
        throw std::runtime_error("the simulated device cannot send");
}

// Can return more than the count, since a read takes up to 4096 bytes at once, and returns fewer
// when the time runs out.
QByteArray PtyPort::receive(int count, int timeoutMs) const {
    QByteArray received;
    const auto deadline = after(timeoutMs);
    while (received.size() < count && before(deadline)) {
        char buffer[4096];
        const ssize_t got = ::read(m_device, buffer, sizeof buffer);
        if (got > 0) {
            received.append(buffer, got);
            continue;
        }
        // Waits at most 10 ms at a time, so the deadline is checked even when nothing arrives.
        pollfd entry{m_device, POLLIN, 0};
        ::poll(&entry, 1, 10);
    }
    return received;
}

bool PtyPort::waitUntilQueued(int count, int timeoutMs) const {
    const auto deadline = after(timeoutMs);
    for (;;) {
        // FIONREAD counts the waiting bytes without taking them from the port. The count is
        // checked before the deadline, so even a timeout of 0 looks once.
        int queued = 0;
        ::ioctl(m_tty, FIONREAD, &queued);
        if (queued >= count)
            return true;
        if (!before(deadline))
            return false;
        QThread::usleep(1000);
    }
}

termios PtyPort::lineSettings() const {
    termios settings{};
    ::tcgetattr(m_tty, &settings);
    return settings;
}

void PtyPort::setLineSettings(const termios& settings) const {
    ::tcsetattr(m_tty, TCSANOW, &settings);
}

void PtyPort::unplug() {
    if (m_device >= 0)
        ::close(m_device);
    m_device = -1;
}

SerialPorts::SerialPorts()
    : m_savedDevices(qgetenv("PORTLYNX_DEVICES")),
      m_savedSystemRoot(qgetenv("PORTLYNX_SYSTEM_ROOT")) {
    qputenv("PORTLYNX_DEVICES", m_devices.path().toLocal8Bit());
    qputenv("PORTLYNX_SYSTEM_ROOT", m_system.path().toLocal8Bit());
}

SerialPorts::~SerialPorts() {
    qputenv("PORTLYNX_DEVICES", m_savedDevices);
    qputenv("PORTLYNX_SYSTEM_ROOT", m_savedSystemRoot);
}

// Adding a port number again destroys its earlier pair, and the reference returned for it is no
// longer valid.
PtyPort& SerialPorts::add(int port) {
    auto pty = std::make_unique<PtyPort>();
    link(port, pty->ttyPath());
    PtyPort& added = *pty;
    m_ports[port] = std::move(pty);
    return added;
}

void SerialPorts::link(int port, const QString& target) const {
    const QString name = m_devices.filePath(QStringLiteral("com%1").arg(port));
    // A link cannot be made over an existing name. This removes the old link, not what it points
    // at.
    QFile::remove(name);
    if (!QFile::link(target, name))
        throw std::runtime_error("cannot link a port");
}

} // namespace test
