#pragma once
// Windows Sockets 1.1 as the socket class and its support module use it, over BSD sockets and
// the Qt event loop. Handles are never reused, so a notification that arrives after its socket
// was closed can never be taken for another socket's. Errors are numbered as Winsock numbers
// them and read with WSAGetLastError.
#include "platform/core/win32_types.h"
#include "platform/window/window.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <vector>

namespace winsock {

using win32::BYTE;
using win32::DWORD;
using win32::HANDLE;
using win32::HWND;
using win32::UINT;
using win32::WORD;

using SOCKET = std::int32_t;
using u_short = std::uint16_t;
using u_long = std::uint32_t;

inline constexpr SOCKET INVALID_SOCKET = -1;
inline constexpr int SOCKET_ERROR = -1;

inline constexpr int AF_INET = 2;
inline constexpr int SOCK_STREAM = 1;
inline constexpr int SOCK_DGRAM = 2;
inline constexpr int IPPROTO_TCP = 6;
inline constexpr int IPPROTO_UDP = 17;

inline constexpr int SOL_SOCKET = 0xFFFF;
inline constexpr int SO_BROADCAST = 0x0020;
inline constexpr int SO_SNDBUF = 0x1001;
inline constexpr int SO_RCVBUF = 0x1002;
inline constexpr int SO_TYPE = 0x1008;

inline constexpr int SD_RECEIVE = 0;
inline constexpr int SD_SEND = 1;
inline constexpr int SD_BOTH = 2;

inline constexpr u_long INADDR_ANY = 0;
inline constexpr u_long INADDR_NONE = 0xFFFFFFFF;

inline constexpr long FIONREAD = 0x4004667F;

inline constexpr long FD_READ = 1;
inline constexpr long FD_WRITE = 2;
inline constexpr long FD_OOB = 4;
inline constexpr long FD_ACCEPT = 8;
inline constexpr long FD_CONNECT = 16;
inline constexpr long FD_CLOSE = 32;

inline constexpr int MAXGETHOSTSTRUCT = 1024;

inline constexpr int WSAEINTR = 10004;
inline constexpr int WSAEACCES = 10013;
inline constexpr int WSAEFAULT = 10014;
inline constexpr int WSAEINVAL = 10022;
inline constexpr int WSAEMFILE = 10024;
inline constexpr int WSAEWOULDBLOCK = 10035;
inline constexpr int WSAEINPROGRESS = 10036;
inline constexpr int WSAEALREADY = 10037;
inline constexpr int WSAENOTSOCK = 10038;
inline constexpr int WSAEDESTADDRREQ = 10039;
inline constexpr int WSAEMSGSIZE = 10040;
inline constexpr int WSAEPROTOTYPE = 10041;
inline constexpr int WSAENOPROTOOPT = 10042;
inline constexpr int WSAEPROTONOSUPPORT = 10043;
inline constexpr int WSAESOCKTNOSUPPORT = 10044;
inline constexpr int WSAEOPNOTSUPP = 10045;
inline constexpr int WSAEPFNOSUPPORT = 10046;
inline constexpr int WSAEAFNOSUPPORT = 10047;
inline constexpr int WSAEADDRINUSE = 10048;
inline constexpr int WSAEADDRNOTAVAIL = 10049;
inline constexpr int WSAENETDOWN = 10050;
inline constexpr int WSAENETUNREACH = 10051;
inline constexpr int WSAENETRESET = 10052;
inline constexpr int WSAECONNABORTED = 10053;
inline constexpr int WSAECONNRESET = 10054;
inline constexpr int WSAENOBUFS = 10055;
inline constexpr int WSAEISCONN = 10056;
inline constexpr int WSAENOTCONN = 10057;
inline constexpr int WSAESHUTDOWN = 10058;
inline constexpr int WSAETIMEDOUT = 10060;
inline constexpr int WSAECONNREFUSED = 10061;
inline constexpr int WSAENAMETOOLONG = 10063;
inline constexpr int WSAEHOSTDOWN = 10064;
inline constexpr int WSAEHOSTUNREACH = 10065;
inline constexpr int WSAVERNOTSUPPORTED = 10092;
inline constexpr int WSANOTINITIALISED = 10093;
inline constexpr int WSASYSCALLFAILURE = 10107;
inline constexpr int WSAHOST_NOT_FOUND = 11001;
inline constexpr int WSATRY_AGAIN = 11002;
inline constexpr int WSANO_RECOVERY = 11003;
inline constexpr int WSANO_DATA = 11004;

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};

struct in_addr {
    u_long S_addr; // network byte order
};

struct sockaddr {
    u_short sa_family;
    char sa_data[14];
};

struct sockaddr_in {
    short sin_family;
    u_short sin_port; // network byte order
    in_addr sin_addr;
    char sin_zero[8];
};

// The host record; a lookup writes it at the start of the caller's buffer, with the name, the
// lists and the addresses it points to behind it in the same buffer.
struct hostent {
    char* h_name;
    char** h_aliases;
    short h_addrtype;
    short h_length;
    char** h_addr_list;
};

int WSAStartup(WORD versionRequested, WSADATA* data);
int WSACleanup();
int WSAGetLastError();

SOCKET socket(int af, int type, int protocol);
int closesocket(SOCKET s);
int bind(SOCKET s, const sockaddr* name, int nameLength);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, sockaddr* address, int* addressLength);
// A non-blocking connect always answers WSAEWOULDBLOCK; its outcome, success or failure,
// arrives as the connect notification.
int connect(SOCKET s, const sockaddr* name, int nameLength);
int send(SOCKET s, const char* buffer, int length, int flags);
int recv(SOCKET s, char* buffer, int length, int flags);
int sendto(SOCKET s, const char* buffer, int length, int flags, const sockaddr* to, int toLength);
int recvfrom(SOCKET s, char* buffer, int length, int flags, sockaddr* from, int* fromLength);
int shutdown(SOCKET s, int how);
// FIONREAD only: how many bytes one recv could take now; a pending error stays for recv.
int ioctlsocket(SOCKET s, long command, u_long* argument);
int getsockname(SOCKET s, sockaddr* name, int* nameLength);
int getpeername(SOCKET s, sockaddr* name, int* nameLength);
int getsockopt(SOCKET s, int level, int option, char* value, int* valueLength);
int setsockopt(SOCKET s, int level, int option, const char* value, int valueLength);

// Reverse lookup of an IPv4 address; the record lives until the thread's next call.
hostent* gethostbyaddr(const char* address, int length, int type);
u_long inet_addr(const char* text);
// The dotted text lives until the thread's next call.
char* inet_ntoa(in_addr address);
u_short htons(u_short value);
u_short ntohs(u_short value);

// Switches the socket to non-blocking mode and posts the chosen notifications to the window as
// (message, socket, MAKELONG(event, error)): read once per recv, write after the connect and
// after a send that could not take everything, accept once per accept, connect with its
// outcome, close when the peer has closed (or reset) the connection. A mask of 0 stops them.
int WSAAsyncSelect(SOCKET s, HWND window, UINT message, long events);

// Looks the name up on a thread of its own and posts (message, handle, MAKELONG(buffer size
// needed, error)) to the window, having written the host record into the buffer first. The
// buffer must live until the completion is delivered; a completion for a window destroyed in
// the meantime is neither written nor posted. 0 when the look-up could not be started.
HANDLE WSAAsyncGetHostByName(HWND window, UINT message, const char* name, char* buffer,
                             int bufferLength);

// What a name look-up found: a Winsock error number (0 for success), the official name and
// the IPv4 addresses in network byte order.
struct HostLookup {
    int error = 0;
    QByteArray officialName;
    std::vector<u_long> addresses;
};
using Resolver = std::function<HostLookup(const QByteArray& name)>;

// Replaces the name look-up behind WSAAsyncGetHostByName (it runs on the look-up thread); an
// empty function puts the system's resolver back.
void setResolverForTests(Resolver resolver);

// The Winsock error number for a POSIX errno. The one place for that mapping.
int ErrorFromErrno(int posixError);

} // namespace winsock
