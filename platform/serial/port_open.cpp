// CreateFileA and CloseHandle for ports.
#include "platform/serial/comm_api.h"

#include "platform/core/last_error.h"
#include "platform/serial/line_rate.h"
#include "platform/serial/line_settings.h"
#include "platform/serial/port_names.h"
#include "platform/serial/tty_port.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace win32 {

namespace {

HANDLE failOpen(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

HANDLE failOpen(int fd, DWORD error) {
    ::close(fd);
    return failOpen(error);
}

} // namespace

HANDLE CreateFileA(const char* lpFileName, DWORD /*dwDesiredAccess*/, DWORD /*dwShareMode*/,
                   SECURITY_ATTRIBUTES* /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                   DWORD /*dwFlagsAndAttributes*/, HANDLE /*hTemplateFile*/) {
    const int port = serial::portNumberFromName(lpFileName == nullptr ? "" : lpFileName);
    const std::string path = port == 0 ? std::string() : serial::devicePath(port);
    if (path.empty())
        return failOpen(ERROR_FILE_NOT_FOUND);
    if (dwCreationDisposition != OPEN_EXISTING)
        return failOpen(ERROR_INVALID_PARAMETER);
    struct stat device {};
    if (::stat(path.c_str(), &device) != 0)
        return failOpen(ErrorFromErrno(errno));
    if (!S_ISCHR(device.st_mode))
        return failOpen(ERROR_FILE_NOT_FOUND);

    // Ports are never shared, whatever the share mode asks. The kernel's exclusive mode keeps
    // other programs out but not root; the lock keeps out every other handle, also our own.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failOpen(ErrorFromErrno(errno));
    if (!::isatty(fd))
        return failOpen(fd, ERROR_FILE_NOT_FOUND);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return failOpen(fd, ERROR_ACCESS_DENIED);
    // The line stays as it is until SetCommState: a probe that only opens and closes the port
    // changes nothing for a program that uses the tty without locking it.
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0)
        return failOpen(fd, serial::errorFromTtyErrno(errno));
    ::ioctl(fd, TIOCEXCL);

    DCB dcb = serial::dcbFromTermios(settings);
    // A rate with no speed constant is known only to the arbitrary-rate interface.
    if (dcb.BaudRate == 0)
        dcb.BaudRate = serial::lineRate(fd);
    const HANDLE handle = serial::addPort(std::make_shared<serial::TtyPort>(fd, dcb));
    SetLastError(ERROR_SUCCESS);
    return handle;
}

BOOL CloseHandle(HANDLE hObject) {
    return serial::removePort(hObject) ? serial::succeed() : serial::fail(ERROR_INVALID_HANDLE);
}

} // namespace win32
