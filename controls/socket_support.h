#pragma once
// The module all socket objects share: it starts and releases the socket library, owns the
// hidden window that receives socket notifications and host-lookup completions, leads from a
// socket or lookup handle to its socket object, and names socket errors in English.
#include "platform/window/window.h"

#include <QString>

#include <cstdint>

namespace portlynx {
class CSocket;
}

namespace MSocketSupport {

using portlynx::CSocket;

// The largest datagram size of the socket library, starting it on first use; 0 when the start
// failed (the next socket object tries again).
std::int32_t InitWinsock();
// Releases the socket library once the last socket object has ended and no socket is
// registered.
void FinalizeWinsock();

bool RegisterSocket(std::int32_t socket, CSocket* object);
bool UnregisterSocket(std::int32_t socket);

// Starts an asynchronous look-up whose completion reaches the object's PostGetHostEvent; the
// look-up handle, 0 when it could not be started.
std::int32_t ResolveHost(const QString& hostName, CSocket* object);

win32::LRESULT WindowProc(win32::HWND window, win32::UINT message, win32::WPARAM wParam,
                          win32::LPARAM lParam);
win32::HWND CreateWinsockMessageWindow();
bool DestroyWinsockMessageWindow();

// The hidden window (0 while no socket is registered) and the two registered messages.
win32::HWND WinsockMessageWindow();
win32::UINT WinsockMessage();
win32::UINT ResolveMessage();

QString GetErrorDescription(std::int32_t errorNumber);
QString StringFromPointer(const char* text);

std::int32_t LoWord(std::int32_t value);
std::int32_t HiWord(std::int32_t value);
// The number as a 16-bit value; above 65535 (taken unsigned) fails with run-time error 6.
std::int16_t UnsignedToInteger(std::int32_t value);
std::int32_t IntegerToUnsigned(std::int16_t value);

} // namespace MSocketSupport
