#pragma once
// The open ports behind the handles the serial functions give out, and the results they set.
#include "platform/serial/comm_types.h"

#include <memory>

namespace serial {

// An open tty with the settings the platform keeps for its handle. Closing the descriptor
// releases the port's lock; the exclusive mode is lifted first so that the next open works.
// The table of handles may be used from any thread; one handle from one thread at a time.
class TtyPort {
public:
    TtyPort(int fd, const win32::DCB& dcb) : fd(fd), dcb(dcb) {}
    ~TtyPort();
    TtyPort(const TtyPort&) = delete;
    TtyPort& operator=(const TtyPort&) = delete;

    const int fd;
    win32::DCB dcb;
    win32::COMMTIMEOUTS timeouts{};
};

using PortRef = std::shared_ptr<TtyPort>;

// Gives the port a new handle, a small positive 32-bit number.
win32::HANDLE addPort(PortRef port);
// The port behind the handle; empty, with ERROR_INVALID_HANDLE as the last error, when the
// handle is not open.
PortRef findPort(win32::HANDLE handle);
// Takes the port out of the table; the tty closes once no call uses it any more.
bool removePort(win32::HANDLE handle);

// Results of the serial functions: a failure sets the thread's last error, a success leaves it
// as it was.
win32::BOOL succeed();
win32::BOOL fail(win32::DWORD error);
// The Windows number for a failed tty call. A tty that reports an I/O error has been hung up:
// its device went away.
win32::DWORD errorFromTtyErrno(int posixError);
// Whether the tty has been hung up (its device unplugged, or the other side of a
// pseudo-terminal closed).
bool hungUp(int fd);

// The number Windows gives for a port whose device was removed while open.
inline constexpr win32::DWORD kRemovedDeviceError = win32::ERROR_BAD_COMMAND;

} // namespace serial
