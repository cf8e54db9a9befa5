/*
 * Keeps the process-wide table that turns handle numbers into shared ports, along with the helpers
 * that report results. addPort, findPort and removePort take the same mutex for the table alone;
 * what a caller does with a port afterwards runs outside it.
 */
#include "platform/serial/tty_port.h"

#include "platform/core/last_error.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>

namespace serial {

namespace {

struct HandleTable {
    std::mutex mutex;
    std::map<std::int32_t, PortRef> ports;
    std::int32_t lastValue = 0;
};

HandleTable& table() {
    static HandleTable handles;
    return handles;
}

constexpr std::int32_t kHandleStep = 4;
// A multiple of the step, so the counter lands on it exactly and restarts at 4 before it could
// overflow.
constexpr std::int32_t kLastHandleValue = 0x7FFFFFF0;

} // namespace

TtyPort::~TtyPort() {
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
}

win32::HANDLE addPort(PortRef port) {
    HandleTable& handles = table();
    std::lock_guard lock(handles.mutex);
    // After a restart, numbers still in use are skipped, so a long-open port keeps its handle to
    // itself.
    do {
        handles.lastValue =
            handles.lastValue >= kLastHandleValue ? kHandleStep : handles.lastValue + kHandleStep;
    } while (handles.ports.count(handles.lastValue) != 0);
    handles.ports.emplace(handles.lastValue, std::move(port));
    return win32::handleFromLong(handles.lastValue);
}

PortRef findPort(win32::HANDLE handle) {
    HandleTable& handles = table();
    std::lock_guard lock(handles.mutex);
    const auto found = handles.ports.find(win32::longFromHandle(handle));
    if (found == handles.ports.end()) {
        win32::SetLastError(win32::ERROR_INVALID_HANDLE);
        return {};
    }
    // The copy shares ownership, so the descriptor stays open for this caller even if another
    // thread removes the handle meanwhile.
    return found->second;
}

bool removePort(win32::HANDLE handle) {
    // Declared before the lock, so it is destroyed after the unlock: when this is the last
    // reference, closing the tty does not hold up the table.
    PortRef removed;
    HandleTable& handles = table();
    std::lock_guard lock(handles.mutex);
    const auto found = handles.ports.find(win32::longFromHandle(handle));
    if (found == handles.ports.end())
        return false;
    removed = std::move(found->second);
    handles.ports.erase(found);
    return true;
}

win32::BOOL succeed() {
    return win32::TRUE;
}

win32::BOOL fail(win32::DWORD error) {
    win32::SetLastError(error);
    return win32::FALSE;
}

win32::DWORD errorFromTtyErrno(int posixError) {
    return posixError == EIO ? kRemovedDeviceError : win32::ErrorFromErrno(posixError);
}

bool hungUp(int fd) {
    // A zero timeout makes this a mere look. Hang-up and error flags are reported without being
    // requested, and waiting input alone does not count.
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

} // namespace serial
