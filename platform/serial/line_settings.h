#pragma once
// Line settings between the device control block and the tty's termios.
#include "platform/serial/comm_types.h"

#include <termios.h>

#include <span>

namespace serial {

// A rate the tty can run at, with its bit in the platform's rate masks (0 when the platform has
// no bit for it).
struct LineRate {
    win32::DWORD rate;
    speed_t speed;
    win32::DWORD baudBit;
};
std::span<const LineRate> lineRates();

// Binary, 8-bit clean line with no processing, echo or flow control, as the platform's ports
// always are. Rate, character size, parity and stop bits stay as they were.
void makeRaw(termios& settings);

win32::DCB dcbFromTermios(const termios& settings);

// Whether termios has a speed constant for the rate.
bool hasSpeedConstant(win32::DWORD rate);

// Puts the block's settings into the termios; ERROR_INVALID_PARAMETER when the tty cannot take
// one of them (rate 0, a size, parity or stop bits out of range, DSR handshaking, RTS toggling),
// ERROR_SUCCESS otherwise. A rate with no speed constant leaves the speed as it was: the caller
// sets it through the arbitrary-rate interface.
win32::DWORD applyDcb(const win32::DCB& dcb, termios& settings);

} // namespace serial
