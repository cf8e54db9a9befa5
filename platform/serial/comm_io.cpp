// Queues, time-outs, status, reading and writing.
#include "platform/serial/comm_api.h"

#include "platform/core/clock.h"
#include "platform/serial/tty_port.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace win32 {

namespace {

// The time left of a total time-out; a limit of 0 means none.
class Deadline {
public:
    // The clock starts here, so a deadline is built just before the transfer it limits. The
    // product is formed in 64 bits because 32 could wrap for a large byte count. With multiplier
    // 10, constant 100 and 20 bytes the limit is 300 ms.
    Deadline(DWORD multiplier, DWORD constant, DWORD bytes)
        : m_limit(static_cast<long long>(multiplier) * bytes + constant),
          m_start(rt::TickCountMs()) {}

    bool unlimited() const { return m_limit == 0; }
    bool passed() const { return !unlimited() && remainingMs() == 0; }
    // What poll() takes: -1 waits without end.
    int pollTimeoutMs() const {
        // One wait lasts at most a second, so callers loop: with 2500 ms left, poll() waits up to
        // 1000 ms, and then the caller checks the port and the deadline again.
        return unlimited() ? -1 : static_cast<int>(std::min<long long>(remainingMs(), 1000));
    }

private:
    // Held at 0 once the limit is over; a negative value would reach poll() as a wait without end.
    long long remainingMs() const { return std::max(0LL, m_limit - (rt::TickCountMs() - m_start)); }

    long long m_limit;
    long long m_start;
};

bool wouldBlock(int error) {
    // EINTR counts as well: a signal that interrupts the call is a reason to try again, not an
    // error of the port.
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// What poll() returns is not needed. The caller repeats its read or write after the wait and finds
// out there whether the port is ready, failed or out of time.
void waitFor(int fd, short events, const Deadline& deadline) {
    pollfd entry{fd, events, 0};
    ::poll(&entry, 1, deadline.pollTimeoutMs());
}

} // namespace

BOOL SetupComm(HANDLE hFile, DWORD /*dwInQueue*/, DWORD /*dwOutQueue*/) {
    return serial::findPort(hFile) ? serial::succeed() : FALSE;
}

BOOL PurgeComm(HANDLE hFile, DWORD dwFlags) {
    const serial::PortRef port = serial::findPort(hFile);
    if (!port)
        return FALSE;
    // A plain handle has no read or write in progress to abort; only the queues are cleared.
    const bool input = (dwFlags & PURGE_RXCLEAR) != 0;
    const bool output = (dwFlags & PURGE_TXCLEAR) != 0;
    // Both clear flags together become one TCIOFLUSH. With neither of them set, nothing is flushed
    // and the call still succeeds.
    if ((input || output) && ::tcflush(port->fd, input && output ? TCIOFLUSH
                                                 : input         ? TCIFLUSH
                                                                 : TCOFLUSH) != 0)
        return serial::fail(serial::errorFromTtyErrno(errno));
    return serial::succeed();
}

BOOL SetCommTimeouts(HANDLE hFile, const COMMTIMEOUTS* lpCommTimeouts) {
    const serial::PortRef port = serial::findPort(hFile);
    if (!port)
        return FALSE;
    // ReadFile and WriteFile work out their deadline from this copy when they start, so new values
    // count from the next call.
    port->timeouts = *lpCommTimeouts;
    return serial::succeed();
}

BOOL ClearCommError(HANDLE hFile, DWORD* lpErrors, COMSTAT* lpStat) {
    const serial::PortRef port = serial::findPort(hFile);
    if (!port)
        return FALSE;
    if (serial::hungUp(port->fd))
        return serial::fail(serial::kRemovedDeviceError);
    int queuedIn = 0;
    int queuedOut = 0;
    if (::ioctl(port->fd, FIONREAD, &queuedIn) != 0 || ::ioctl(port->fd, TIOCOUTQ, &queuedOut) != 0)
        return serial::fail(serial::errorFromTtyErrno(errno));
    if (lpErrors != nullptr)
        *lpErrors = 0;
    if (lpStat != nullptr)
        *lpStat = COMSTAT{0, static_cast<DWORD>(queuedIn), static_cast<DWORD>(queuedOut)};
    return serial::succeed();
}

BOOL ReadFile(HANDLE hFile, void* lpBuffer, DWORD nNumberOfBytesToRead, DWORD* lpNumberOfBytesRead,
              OVERLAPPED* /*lpOverlapped*/) {
    // Zeroed before the first check, so a call that fails reports 0 bytes, even if some had
    // already reached the buffer.
    if (lpNumberOfBytesRead != nullptr)
        *lpNumberOfBytesRead = 0;
    const serial::PortRef port = serial::findPort(hFile);
    if (!port)
        return FALSE;
    const COMMTIMEOUTS& timeouts = port->timeouts;
    // This case needs its own flag: with both totals 0 the deadline is unlimited, and the loop
    // would otherwise wait until the buffer is full.
    const bool returnAtOnce = timeouts.ReadIntervalTimeout == MAXDWORD &&
                              timeouts.ReadTotalTimeoutMultiplier == 0 &&
                              timeouts.ReadTotalTimeoutConstant == 0;
    const Deadline deadline(timeouts.ReadTotalTimeoutMultiplier, timeouts.ReadTotalTimeoutConstant,
                            nNumberOfBytesToRead);
    auto* bytes = static_cast<char*>(lpBuffer);
    DWORD done = 0;
    // Goes on until the buffer is full or the time is up. For 10 bytes with multiplier 2 and
    // constant 30 the limit is 50 ms; if 6 bytes have come by then, the call succeeds with 6. A
    // request for 0 bytes skips the loop.
    while (done < nNumberOfBytesToRead) {
        if (serial::hungUp(port->fd))
            return serial::fail(serial::kRemovedDeviceError);
        const ssize_t count = ::read(port->fd, bytes + done, nNumberOfBytesToRead - done);
        if (count > 0) {
            done += static_cast<DWORD>(count);
            continue;
        }
        // errno has a meaning only when the count is negative; a count of 0 is treated as nothing
        // queued yet.
        if (count < 0 && !wouldBlock(errno))
            return serial::fail(serial::errorFromTtyErrno(errno));
        // Tested after the read, so bytes already queued are taken even when the limit has run
        // out.
        if (returnAtOnce || deadline.passed())
            break;
        waitFor(port->fd, POLLIN, deadline);
    }
    if (lpNumberOfBytesRead != nullptr)
        *lpNumberOfBytesRead = done;
    return serial::succeed();
}

BOOL WriteFile(HANDLE hFile, const void* lpBuffer, DWORD nNumberOfBytesToWrite,
               DWORD* lpNumberOfBytesWritten, OVERLAPPED* /*lpOverlapped*/) {
    if (lpNumberOfBytesWritten != nullptr)
        *lpNumberOfBytesWritten = 0;
    const serial::PortRef port = serial::findPort(hFile);
    if (!port)
        return FALSE;
    // One deadline covers both handing over the bytes and the wait below for the output queue to
    // empty.
    const Deadline deadline(port->timeouts.WriteTotalTimeoutMultiplier,
                            port->timeouts.WriteTotalTimeoutConstant, nNumberOfBytesToWrite);
    const auto* bytes = static_cast<const char*>(lpBuffer);
    DWORD done = 0;
    while (done < nNumberOfBytesToWrite) {
        if (serial::hungUp(port->fd))
            return serial::fail(serial::kRemovedDeviceError);
        const ssize_t count = ::write(port->fd, bytes + done, nNumberOfBytesToWrite - done);
        if (count > 0) {
            done += static_cast<DWORD>(count);
            continue;
        }
        if (count < 0 && !wouldBlock(errno))
            return serial::fail(serial::errorFromTtyErrno(errno));
        // Running out of time is not a failure: the call succeeds and the count tells how many
        // bytes the tty accepted.
        if (deadline.passed())
            break;
        waitFor(port->fd, POLLOUT, deadline);
    }
    // The write is finished when the tty's output queue is empty. Waiting here by polling
    // the queue, rather than draining, keeps the time-out in force under flow control.
    int queued = 0;
    // Bytes still queued when the time runs out stay in the count, since the tty has accepted
    // them. A failing queue request also ends the wait.
    while (::ioctl(port->fd, TIOCOUTQ, &queued) == 0 && queued > 0 && !deadline.passed())
        rt::yieldBriefly();
    if (lpNumberOfBytesWritten != nullptr)
        *lpNumberOfBytesWritten = done;
    return serial::succeed();
}

} // namespace win32
