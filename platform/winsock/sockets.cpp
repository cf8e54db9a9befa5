/*
 * Carries Winsock 1.1 calls over to BSD sockets and turns readiness into window messages. Handles
 * are this layer's own numbers, each mapped to an entry with the descriptor, its state and its
 * selection. WSAAsyncSelect sets up a read and a write notifier; one that has something to report
 * switches itself off and posts a message, and the matching call (recv, accept, a send that could
 * not finish) switches it on again. WSAStartup must come before socket, and the shared table has
 * no lock of its own.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/winsock/posix_names.h"

#include "platform/core/last_error.h"
#include "platform/winsock/winsock.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

namespace winsock {

namespace {

// The largest payload of an IPv4 datagram.
constexpr unsigned short kMaxUdpDatagram = 65507;
// The low byte is the major version and the high byte the minor one.
constexpr WORD kVersion11 = 0x0101;

// Where a socket's notifications go and which of them are due. The notifiers stay off while
// their notification is owed a call (recv, accept, send) that re-enables it.
struct Selection {
    HWND window = nullptr;
    UINT message = 0;
    // Bit mask of the FD_ events the program asked for.
    long events = 0;
    std::unique_ptr<QSocketNotifier> readable;
    std::unique_ptr<QSocketNotifier> writable;
};

// State of one socket. It goes from connecting to connected in onWritable, or is connected from
// the start when it comes from accept. Once peerClosed is set it stays set and keeps the read
// notifier off.
struct SocketEntry {
    int fd = -1;
    bool stream = true;
    bool listening = false;
    bool connecting = false;
    bool connected = false;
    bool peerClosed = false;
    std::unique_ptr<Selection> selection;
};

struct SocketTable {
    // A std::map does not move its entries, so a pointer from entryOf stays good while other
    // sockets are added, until closesocket erases that entry.
    std::map<SOCKET, SocketEntry> entries;
    // Counts up only: the first socket is 1000, the next 1001. A message still queued for a closed
    // socket thus cannot be mistaken for one about a newer socket.
    SOCKET nextHandle = 1000;
    int startups = 0;
};

// Sockets are used from the window thread only.
SocketTable& table() {
    static SocketTable instance;
    return instance;
}

int fail(int error) {
    win32::SetLastError(static_cast<DWORD>(error));
    return SOCKET_ERROR;
}

// Must directly follow the failed call, since other calls in between may change errno.
int failFromErrno() {
    return fail(ErrorFromErrno(errno));
}

// Sets WSAENOTSOCK itself, so a caller that gets null only has to return its own failure value.
SocketEntry* entryOf(SOCKET s) {
    const auto found = table().entries.find(s);
    if (found == table().entries.end()) {
        fail(WSAENOTSOCK);
        return nullptr;
    }
    return &found->second;
}

// The event is in the low word and the error in the high word: FD_CLOSE (0x20) with WSAECONNRESET
// (10054, 0x2746) gives 0x27460020. The message is queued, so the window procedure does not run
// inside a notifier's signal, where a closesocket would destroy that very notifier.
void post(SOCKET s, const Selection& selection, long event, int error) {
    const auto lParam =
        static_cast<win32::LPARAM>((static_cast<DWORD>(error) << 16) | static_cast<DWORD>(event));
    win32::PostMessageA(selection.window, selection.message, static_cast<win32::WPARAM>(s), lParam);
}

bool wants(const SocketEntry& entry, long event) {
    return entry.selection != nullptr && (entry.selection->events & event) != 0;
}

// Turns the read side on for the states where readiness means something: a connected or
// listening stream socket, any datagram socket.
void armReadable(SocketEntry& entry) {
    // After the peer has closed, the descriptor stays readable, and arming it would post FD_CLOSE
    // again and again.
    if (entry.selection == nullptr || entry.peerClosed)
        return;
    if (entry.stream && !entry.listening && !entry.connected)
        return;
    entry.selection->readable->setEnabled(true);
}

// The notifier fires as soon as the socket can send, which may be at once, and onWritable then
// reports the connect or the room to send.
void armWritable(SocketEntry& entry) {
    if (entry.selection != nullptr)
        entry.selection->writable->setEnabled(true);
}

// Works out what readiness means: a waiting connection, a datagram, stream data or the end of the
// stream. Only a connected stream needs the peek, because the notifier alone does not tell data
// from a close.
void onReadable(SOCKET s) {
    SocketEntry* entry = entryOf(s);
    if (entry == nullptr || entry->selection == nullptr)
        return;
    Selection& selection = *entry->selection;
    if (entry->listening || !entry->stream) {
        // The descriptor stays ready until the program calls accept or recvfrom, so a notifier
        // left on would fire in a loop.
        selection.readable->setEnabled(false);
        if (wants(*entry, entry->listening ? FD_ACCEPT : FD_READ))
            post(s, selection, entry->listening ? FD_ACCEPT : FD_READ, 0);
        return;
    }
    char probe = 0;
    // MSG_PEEK leaves the byte in place for the program's own recv. After an orderly close, data
    // still waiting gives a positive result, so FD_CLOSE comes only once the last byte has been
    // read.
    const ssize_t peeked = ::recv(entry->fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    if (peeked > 0) {
        selection.readable->setEnabled(false);
        if (wants(*entry, FD_READ))
            post(s, selection, FD_READ, 0);
        return;
    }
    // There is nothing to report yet. The notifier stays on and fires again when something
    // arrives.
    if (peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    // Zero bytes mean an orderly close, told with error 0; a failed peek means a broken
    // connection, told with its code.
    const int error = peeked == 0 ? 0 : ErrorFromErrno(errno);
    selection.readable->setEnabled(false);
    entry->peerClosed = true;
    if (wants(*entry, FD_CLOSE))
        post(s, selection, FD_CLOSE, error);
}

// Reports the outcome of a connect while one is under way, and room to send otherwise.
void onWritable(SOCKET s) {
    SocketEntry* entry = entryOf(s);
    if (entry == nullptr || entry->selection == nullptr)
        return;
    Selection& selection = *entry->selection;
    // A socket with room in its send buffer is writable all the time, so the notifier works as a
    // single shot.
    selection.writable->setEnabled(false);
    if (!entry->connecting) {
        if (wants(*entry, FD_WRITE))
            post(s, selection, FD_WRITE, 0);
        return;
    }
    entry->connecting = false;
    // Becoming writable does not tell success from failure. SO_ERROR does, and reading it also
    // clears it.
    int socketError = 0;
    socklen_t length = sizeof socketError;
    ::getsockopt(entry->fd, posix::kSolSocket, posix::kSoError, &socketError, &length);
    const int error = socketError == 0 ? 0 : ErrorFromErrno(socketError);
    if (wants(*entry, FD_CONNECT))
        post(s, selection, FD_CONNECT, error);
    // Both connecting and connected are false now, so the program may call connect again.
    if (error != 0)
        return;
    // Must be set before armReadable, which skips a stream socket that is neither connected nor
    // listening.
    entry->connected = true;
    armReadable(*entry);
    // Posted after FD_CONNECT, so the program learns of the connection before it is told to send.
    if (wants(*entry, FD_WRITE))
        post(s, selection, FD_WRITE, 0);
}

// Port and address are in network byte order in both layouts, so they are copied without swapping.
// On failure the error is already set.
bool toPosix(const sockaddr* name, int nameLength, ::sockaddr_in& out) {
    if (name == nullptr || nameLength < static_cast<int>(sizeof(sockaddr_in))) {
        fail(WSAEFAULT);
        return false;
    }
    sockaddr_in in{};
    // Copied rather than read through a cast, so the caller's bytes need no special alignment.
    std::memcpy(&in, name, sizeof in);
    if (in.sin_family != AF_INET) {
        fail(WSAEAFNOSUPPORT);
        return false;
    }
    out = {};
    out.sin_family = posix::kAfInet;
    out.sin_port = in.sin_port;
    out.sin_addr.s_addr = in.sin_addr.S_addr;
    return true;
}

// The length goes both ways: the room available comes in, and the size written goes out.
int fromPosix(const ::sockaddr_in& address, sockaddr* name, int* nameLength) {
    if (name == nullptr || nameLength == nullptr ||
        *nameLength < static_cast<int>(sizeof(sockaddr_in)))
        return fail(WSAEFAULT);
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_port = address.sin_port;
    out.sin_addr.S_addr = address.sin_addr.s_addr;
    std::memcpy(name, &out, sizeof out);
    *nameLength = sizeof out;
    return 0;
}

// Reads one of the socket's addresses (getsockname or getpeername) in the Winsock layout.
template <typename Call> int readAddress(SOCKET s, sockaddr* name, int* nameLength, Call call) {
    const SocketEntry* entry = entryOf(s);
    if (entry == nullptr)
        return SOCKET_ERROR;
    ::sockaddr_in address{};
    socklen_t length = sizeof address;
    if (call(entry->fd, reinterpret_cast<::sockaddr*>(&address), &length) != 0)
        return failFromErrno();
    return fromPosix(address, name, nameLength);
}

bool toPosixOption(int level, int option, int& posixLevel, int& posixOption) {
    if (level != SOL_SOCKET)
        return false;
    posixLevel = posix::kSolSocket;
    switch (option) {
    case SO_BROADCAST:
        posixOption = posix::kSoBroadcast;
        return true;
    case SO_SNDBUF:
        posixOption = posix::kSoSndBuf;
        return true;
    case SO_RCVBUF:
        posixOption = posix::kSoRcvBuf;
        return true;
    case SO_TYPE:
        posixOption = posix::kSoType;
        return true;
    default:
        return false;
    }
}

// A socket option as the POSIX calls take it.
struct PosixOption {
    int fd = -1;
    int level = 0;
    int option = 0;
};

// False, with the error set, for an unknown socket or an option without a POSIX counterpart.
bool findOption(SOCKET s, int level, int option, PosixOption& target) {
    const SocketEntry* entry = entryOf(s);
    if (entry == nullptr)
        return false;
    if (!toPosixOption(level, option, target.level, target.option)) {
        fail(WSAENOPROTOOPT);
        return false;
    }
    target.fd = entry->fd;
    return true;
}

// Takes over the descriptor, which from here on is closed by closesocket.
SOCKET adopt(int fd, bool stream) {
    SocketTable& sockets = table();
    const SOCKET handle = sockets.nextHandle++;
    SocketEntry& entry = sockets.entries[handle];
    entry.fd = fd;
    entry.stream = stream;
    return handle;
}

} // namespace

int WSAStartup(WORD versionRequested, WSADATA* data) {
    // The major version is in the low byte. A request for 2.2 (0x0202) passes and is answered with
    // 1.1, leaving the program to decide whether that will do; 1.0 (0x0001) is refused.
    const int major = versionRequested & 0xFF;
    const int minor = (versionRequested >> 8) & 0xFF;
    if (data == nullptr)
        return WSAEFAULT;
    if (major < 1 || (major == 1 && minor < 1))
        return WSAVERNOTSUPPORTED;
    *data = {};
    data->wVersion = kVersion11;
    data->wHighVersion = kVersion11;
    std::strcpy(data->szDescription, "Windows Sockets 1.1 over BSD sockets");
    std::strcpy(data->szSystemStatus, "Running");
    data->iMaxSockets = 0xFFFF;
    data->iMaxUdpDg = kMaxUdpDatagram;
    ++table().startups;
    return 0;
}

// Undoes one WSAStartup. The count only decides whether socket may create new sockets; calls on
// existing ones do not look at it.
int WSACleanup() {
    if (table().startups == 0)
        return fail(WSANOTINITIALISED);
    --table().startups;
    return 0;
}

// Socket and window calls share one last error, so read it before making another call that may set
// it.
int WSAGetLastError() {
    return static_cast<int>(win32::GetLastError());
}

SOCKET socket(int af, int type, int protocol) {
    if (table().startups == 0)
        return fail(WSANOTINITIALISED);
    if (af != AF_INET)
        return fail(WSAEAFNOSUPPORT);
    if (type != SOCK_STREAM && type != SOCK_DGRAM)
        return fail(WSAESOCKTNOSUPPORT);
    // SOCK_CLOEXEC keeps the descriptor from being inherited by programs the process starts.
    const int fd =
        ::socket(posix::kAfInet,
                 (type == SOCK_STREAM ? ::SOCK_STREAM : ::SOCK_DGRAM) | SOCK_CLOEXEC, protocol);
    if (fd < 0)
        return failFromErrno();
    return adopt(fd, type == SOCK_STREAM);
}

int closesocket(SOCKET s) {
    SocketEntry* entry = entryOf(s);
    if (entry == nullptr)
        return SOCKET_ERROR;
    const int fd = entry->fd;
    // The entry goes first, so its notifiers are destroyed while the descriptor is still open.
    // Once closed, the same number may be given to a new file, which they would then be watching.
    table().entries.erase(s);
    ::close(fd);
    return 0;
}

int bind(SOCKET s, const sockaddr* name, int nameLength) {
    SocketEntry* entry = entryOf(s);
    ::sockaddr_in address{};
    if (entry == nullptr || !toPosix(name, nameLength, address))
        return SOCKET_ERROR;
    if (::bind(entry->fd, reinterpret_cast<::sockaddr*>(&address), sizeof address) != 0)
        return failFromErrno();
    return 0;
}

int listen(SOCKET s, int backlog) {
    SocketEntry* entry = entryOf(s);
    if (entry == nullptr)
        return SOCKET_ERROR;
    if (!entry->stream)
        return fail(WSAEOPNOTSUPP);
    if (::listen(entry->fd, backlog) != 0)
        return failFromErrno();
    // Must be set before armReadable, which would otherwise skip this unconnected stream socket.
    entry->listening = true;
    armReadable(*entry);
    return 0;
}

SOCKET accept(SOCKET s, sockaddr* address, int* addressLength) {
    SocketEntry* entry = entryOf(s);
    if (entry == nullptr)
        return INVALID_SOCKET;
    ::sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const int fd =
        ::accept4(entry->fd, reinterpret_cast<::sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    // Saved first, because switching the notifier on may change errno. The notifier comes on after
    // a failed accept too, so the next connection is still announced.
    const int acceptError = errno;
    armReadable(*entry);
    if (fd < 0)
        return fail(ErrorFromErrno(acceptError));
    // The new descriptor has no entry yet, so if the peer address cannot be handed out it must be
    // closed here or it would leak.
    if (address != nullptr && fromPosix(peer, address, addressLength) != 0) {
        ::close(fd);
        return INVALID_SOCKET;
    }
    const SOCKET accepted = adopt(fd, true);
    // Marked as connected so that WSAAsyncSelect arms both notifiers. The new entry has no
    // selection until that call is made for it.
    table().entries[accepted].connected = true;
    return accepted;
}

// Does not report success directly: even a connect that completes at once gives WSAEWOULDBLOCK,
// and the outcome comes as FD_CONNECT through the write notifier.
int connect(SOCKET s, const sockaddr* name, int nameLength) {
    SocketEntry* entry = entryOf(s);
    ::sockaddr_in address{};
    if (entry == nullptr || !toPosix(name, nameLength, address))
        return SOCKET_ERROR;
    if (entry->connected)
        return fail(WSAEISCONN);
    if (entry->connecting)
        return fail(WSAEALREADY);
    ::fcntl(entry->fd, F_SETFL, ::fcntl(entry->fd, F_GETFL) | O_NONBLOCK);
    if (::connect(entry->fd, reinterpret_cast<::sockaddr*>(&address), sizeof address) != 0) {
        switch (errno) {
        case EINPROGRESS:
        // An interrupted connect carries on in the background, so it counts as under way.
        case EINTR:
            break;
        case ECONNREFUSED:
        case ETIMEDOUT:
        case ENETUNREACH:
        case EHOSTUNREACH:
            // The outcome is already known; it is still told through the notification.
            if (wants(*entry, FD_CONNECT))
                post(s, *entry->selection, FD_CONNECT, ErrorFromErrno(errno));
            return fail(WSAEWOULDBLOCK);
        default:
            return failFromErrno();
        }
    }
    // Without a selection nothing is armed yet; a later WSAAsyncSelect sees this flag and arms the
    // write side then.
    entry->connecting = true;
    armWritable(*entry);
    return fail(WSAEWOULDBLOCK);
}

int send(SOCKET s, const char* buffer, int length, int) {
    SocketEntry* entry = entryOf(s);
    if (entry == nullptr)
        return SOCKET_ERROR;
    // MSG_NOSIGNAL gives EPIPE where SIGPIPE could end the process. MSG_DONTWAIT keeps the call
    // from waiting even while the descriptor itself is still in blocking mode.
    const ssize_t sent =
        ::send(entry->fd, buffer, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0) {
        const int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK)
            armWritable(*entry);
        return fail(ErrorFromErrno(error));
    }
    // What did not fit goes out after the next write notification.
    if (sent < length)
        armWritable(*entry);
    return static_cast<int>(sent);
}

int recv(SOCKET s, char* buffer, int length, int) {
    SocketEntry* entry = entryOf(s);
    if (entry == nullptr)
        return SOCKET_ERROR;
    const ssize_t received = ::recv(entry->fd, buffer, static_cast<size_t>(length), MSG_DONTWAIT);
    const int error = errno;
    // This is what allows the next FD_READ. With 3000 bytes waiting and a 1024-byte buffer, the
    // remaining 1976 make the notifier fire again.
    armReadable(*entry);
    if (received < 0)
        return fail(ErrorFromErrno(error));
    return static_cast<int>(received);
}

int sendto(SOCKET s, const char* buffer, int length, int, const sockaddr* to, int toLength) {
    SocketEntry* entry = entryOf(s);
    ::sockaddr_in address{};
    if (entry == nullptr || !toPosix(to, toLength, address))
        return SOCKET_ERROR;
    // A datagram is taken whole or not at all, so there is no partial case to handle as in send.
    const ssize_t sent =
        ::sendto(entry->fd, buffer, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT,
                 reinterpret_cast<::sockaddr*>(&address), sizeof address);
    if (sent < 0) {
        const int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK)
            armWritable(*entry);
        return fail(ErrorFromErrno(error));
    }
    return static_cast<int>(sent);
}

int recvfrom(SOCKET s, char* buffer, int length, int, sockaddr* from, int* fromLength) {
    SocketEntry* entry = entryOf(s);
    if (entry == nullptr)
        return SOCKET_ERROR;
    ::sockaddr_in sender{};
    socklen_t senderLength = sizeof sender;
    const ssize_t received =
        ::recvfrom(entry->fd, buffer, static_cast<size_t>(length), MSG_DONTWAIT,
                   reinterpret_cast<::sockaddr*>(&sender), &senderLength);
    // Saved before armReadable, which may change errno.
    const int error = errno;
    armReadable(*entry);
    if (received < 0)
        return fail(ErrorFromErrno(error));
    // A null from means that the sender is not wanted, and fromLength is then not looked at.
    if (from != nullptr && fromPosix(sender, from, fromLength) != 0)
        return SOCKET_ERROR;
    return static_cast<int>(received);
}

int shutdown(SOCKET s, int how) {
    SocketEntry* entry = entryOf(s);
    if (entry == nullptr)
        return SOCKET_ERROR;
    // Values other than SD_RECEIVE and SD_SEND close both directions. The descriptor and its entry
    // remain until closesocket.
    const int posixHow = how == SD_RECEIVE ? SHUT_RD : how == SD_SEND ? SHUT_WR : SHUT_RDWR;
    if (::shutdown(entry->fd, posixHow) != 0)
        return failFromErrno();
    return 0;
}

int ioctlsocket(SOCKET s, long command, u_long* argument) {
    SocketEntry* entry = entryOf(s);
    if (entry == nullptr)
        return SOCKET_ERROR;
    if (command != FIONREAD)
        return fail(WSAEINVAL);
    if (argument == nullptr)
        return fail(WSAEFAULT);
    // The system call writes an int, so the count goes through a local before it becomes a u_long.
    int waiting = 0;
    if (::ioctl(entry->fd, posix::kFionRead, &waiting) != 0)
        return failFromErrno();
    *argument = static_cast<u_long>(waiting);
    return 0;
}

int getsockname(SOCKET s, sockaddr* name, int* nameLength) {
    return readAddress(s, name, nameLength, ::getsockname);
}

int getpeername(SOCKET s, sockaddr* name, int* nameLength) {
    return readAddress(s, name, nameLength, ::getpeername);
}

int getsockopt(SOCKET s, int level, int option, char* value, int* valueLength) {
    PosixOption target;
    if (!findOption(s, level, option, target))
        return SOCKET_ERROR;
    // The options that findOption lets through are passed as an int, so a smaller buffer is
    // refused before the system is asked.
    if (value == nullptr || valueLength == nullptr || *valueLength < static_cast<int>(sizeof(int)))
        return fail(WSAEFAULT);
    int result = 0;
    socklen_t length = sizeof result;
    if (::getsockopt(target.fd, target.level, target.option, &result, &length) != 0)
        return failFromErrno();
    std::memcpy(value, &result, sizeof result);
    *valueLength = sizeof result;
    return 0;
}

int setsockopt(SOCKET s, int level, int option, const char* value, int valueLength) {
    PosixOption target;
    if (!findOption(s, level, option, target))
        return SOCKET_ERROR;
    if (value == nullptr || valueLength < static_cast<int>(sizeof(int)))
        return fail(WSAEFAULT);
    int setting = 0;
    // Only the first sizeof(int) bytes are used; a longer value is accepted and the rest ignored.
    std::memcpy(&setting, value, sizeof setting);
    if (::setsockopt(target.fd, target.level, target.option, &setting, sizeof setting) != 0)
        return failFromErrno();
    return 0;
}

// On a little-endian machine port 80 (0x0050) becomes 0x5000.
u_short htons(u_short value) {
    return ::htons(value);
}

u_short ntohs(u_short value) {
    return ::ntohs(value);
}

int WSAAsyncSelect(SOCKET s, HWND window, UINT message, long events) {
    SocketEntry* entry = entryOf(s);
    if (entry == nullptr)
        return SOCKET_ERROR;
    // The old selection goes first, whatever follows: with events 0 the notifications simply end,
    // and a bad window leaves the socket without any. The socket is set to non-blocking in these
    // cases too.
    entry->selection.reset();
    ::fcntl(entry->fd, F_SETFL, ::fcntl(entry->fd, F_GETFL) | O_NONBLOCK);
    if (events == 0)
        return 0;
    if (!win32::IsWindow(window))
        return fail(WSAEINVAL);
    auto selection = std::make_unique<Selection>();
    selection->window = window;
    selection->message = message;
    selection->events = events;
    selection->readable = std::make_unique<QSocketNotifier>(entry->fd, QSocketNotifier::Read);
    selection->writable = std::make_unique<QSocketNotifier>(entry->fd, QSocketNotifier::Write);
    // A QSocketNotifier starts switched on. Both are turned off here, so that only the arming
    // functions decide when they fire.
    selection->readable->setEnabled(false);
    selection->writable->setEnabled(false);
    // The handle is captured rather than the entry, so the slot looks the socket up anew each
    // time.
    QObject::connect(selection->readable.get(), &QSocketNotifier::activated,
                     [s] { onReadable(s); });
    QObject::connect(selection->writable.get(), &QSocketNotifier::activated,
                     [s] { onWritable(s); });
    // Must be stored before arming, since armReadable and armWritable reach the notifiers through
    // the entry.
    entry->selection = std::move(selection);
    armReadable(*entry);
    // A connected socket can send at once, and says so, as after a connect.
    if (entry->connecting || entry->connected)
        armWritable(*entry);
    return 0;
}

} // namespace winsock
