#pragma once
// The tty's bit rate through the kernel's arbitrary-rate interface, which takes any rate a
// driver supports, also those with no speed constant of their own (14400, 56000, ...).
#include "platform/serial/comm_types.h"

namespace serial {

// Sets the tty's input and output rate; false when the driver refuses it or keeps another rate.
bool setLineRate(int fd, win32::DWORD rate);

// The output rate the driver runs at, however it was set; 0 when the tty does not say.
win32::DWORD lineRate(int fd);

} // namespace serial
