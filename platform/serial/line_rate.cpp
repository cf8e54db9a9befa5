#include "platform/serial/line_rate.h"

// The kernel's own termios2; glibc's <termios.h> must stay out of this file, as the two define
// the same names.
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace serial {

bool setLineRate(int fd, win32::DWORD rate) {
    termios2 settings{};
    if (::ioctl(fd, TCGETS2, &settings) != 0)
        return false;
    settings.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    settings.c_ispeed = rate;
    settings.c_ospeed = rate;
    return ::ioctl(fd, TCSETS2, &settings) == 0 && lineRate(fd) == rate;
}

win32::DWORD lineRate(int fd) {
    termios2 settings{};
    if (::ioctl(fd, TCGETS2, &settings) != 0)
        return 0;
    return settings.c_ospeed;
}

} // namespace serial
