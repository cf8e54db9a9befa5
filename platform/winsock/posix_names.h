#pragma once
// Included by the layer's sources after the BSD headers: takes the values of the BSD names that
// are macros, then removes the macros so they cannot rewrite the layer's own Winsock names.
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace posix {
inline constexpr int kSolSocket = SOL_SOCKET;
inline constexpr int kSoBroadcast = SO_BROADCAST;
inline constexpr int kSoSndBuf = SO_SNDBUF;
inline constexpr int kSoRcvBuf = SO_RCVBUF;
inline constexpr int kSoType = SO_TYPE;
inline constexpr int kSoError = SO_ERROR;
inline constexpr int kAfInet = AF_INET;
inline constexpr unsigned long kFionRead = FIONREAD;
} // namespace posix

#undef SOL_SOCKET
#undef SO_BROADCAST
#undef SO_SNDBUF
#undef SO_RCVBUF
#undef SO_TYPE
#undef AF_INET
#undef FIONREAD
#undef INADDR_ANY
#undef INADDR_NONE
#undef htons
#undef ntohs
