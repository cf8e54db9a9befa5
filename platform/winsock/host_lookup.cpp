/*
 * Looks up hosts by name in the background and by address directly, and converts addresses to and
 * from text. A name look-up runs on a detached thread, which queues its result to a receiver
 * object; there the host record is written into the caller's buffer and a completion message is
 * posted to the window. The caller must keep the buffer until that message arrives, and the
 * receiver's thread must run an event loop.
 */
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/winsock/posix_names.h"

#include "platform/core/last_error.h"
#include "platform/winsock/winsock.h"

#include <QMetaObject>
#include <QMutex>
#include <QObject>

#include <atomic>
#include <cstring>
#include <thread>

namespace winsock {

namespace {

struct LookupState {
    QMutex mutex;
    Resolver resolver;
    // Starts at 1, because 0 would read as the null handle that reports failure.
    std::atomic<std::uintptr_t> nextHandle{1};
    QObject* receiver = nullptr; // lives on the window thread; completions are written there
};

LookupState& lookups() {
    static LookupState instance;
    return instance;
}

int errorFromLookup(int result) {
    switch (result) {
    case EAI_NONAME:
        return WSAHOST_NOT_FOUND;
    case EAI_AGAIN:
        return WSATRY_AGAIN;
    case EAI_NODATA:
    case EAI_ADDRFAMILY:
        return WSANO_DATA;
    default:
        return WSANO_RECOVERY;
    }
}

HostLookup systemResolver(const QByteArray& name) {
    HostLookup result;
    addrinfo hints{};
    // Asking for IPv4 only means that each ai_addr below is a sockaddr_in and can be copied as
    // one.
    hints.ai_family = posix::kAfInet;
    // Without a socket type, getaddrinfo would list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    const int status = ::getaddrinfo(name.constData(), nullptr, &hints, &found);
    if (status != 0) {
        result.error = errorFromLookup(status);
        return result;
    }
    result.officialName = found->ai_canonname != nullptr ? QByteArray(found->ai_canonname) : name;
    for (const addrinfo* info = found; info != nullptr; info = info->ai_next) {
        ::sockaddr_in address{};
        std::memcpy(&address, info->ai_addr, sizeof address);
        result.addresses.push_back(address.sin_addr.s_addr);
    }
    ::freeaddrinfo(found);
    return result;
}

// Rounds up to a multiple of the alignment: with 8, an offset of 33 gives 40 / 8 * 8 = 40, and 32
// stays 32.
std::size_t alignUp(std::size_t offset, std::size_t alignment) {
    return (offset + alignment - 1) / alignment * alignment;
}

// Writes the host record and what it points to into the buffer; tells the size the record
// needs, which is larger than the buffer when it did not fit (nothing is written then).
int writeHostRecord(const HostLookup& host, char* buffer, int bufferLength) {
    // The parts follow one another: record, empty alias list, address pointers with a closing
    // null, addresses, name. With a 32-byte hostent, 8-byte pointers and 4-byte addresses, two
    // addresses and a 9-letter name put them at 0, 32, 40, 64 and 72, and 72 + 9 + 1 = 82 bytes
    // are needed.
    const std::size_t count = host.addresses.size();
    const std::size_t aliasesAt = alignUp(sizeof(hostent), alignof(char*));
    const std::size_t listAt = aliasesAt + sizeof(char*);
    const std::size_t addressesAt = listAt + (count + 1) * sizeof(char*);
    const std::size_t nameAt = addressesAt + count * sizeof(u_long);
    const std::size_t needed = nameAt + static_cast<std::size_t>(host.officialName.size()) + 1;
    if (needed > static_cast<std::size_t>(bufferLength))
        return static_cast<int>(needed);
    char* const null = nullptr;
    // Each write goes through memcpy, so the caller's buffer needs no special alignment. The
    // stored pointers refer to the buffer itself, so the record is of no use once copied elsewhere
    // without it.
    std::memcpy(buffer + aliasesAt, &null, sizeof null);
    for (std::size_t i = 0; i < count; ++i) {
        char* const entry = buffer + addressesAt + i * sizeof(u_long);
        std::memcpy(entry, &host.addresses[i], sizeof(u_long));
        std::memcpy(buffer + listAt + i * sizeof(char*), &entry, sizeof entry);
    }
    std::memcpy(buffer + listAt + count * sizeof(char*), &null, sizeof null);
    std::memcpy(buffer + nameAt, host.officialName.constData(),
                static_cast<std::size_t>(host.officialName.size()) + 1);
    hostent record{};
    record.h_name = buffer + nameAt;
    record.h_aliases = reinterpret_cast<char**>(buffer + aliasesAt);
    record.h_addrtype = AF_INET;
    record.h_length = sizeof(u_long);
    record.h_addr_list = reinterpret_cast<char**>(buffer + listAt);
    std::memcpy(buffer, &record, sizeof record);
    return static_cast<int>(needed);
}

// On the window thread: fills the caller's buffer and posts the completion, unless the window
// is gone (its owner then no longer keeps the buffer for this look-up).
void complete(HWND window, UINT message, std::uintptr_t handle, const HostLookup& host,
              char* buffer, int bufferLength) {
    if (!win32::IsWindow(window))
        return;
    int error = host.error;
    int needed = 0;
    // A resolver can succeed without finding an address. That is told as an error, and no record
    // is written.
    if (error == 0 && host.addresses.empty())
        error = WSANO_DATA;
    if (error == 0) {
        needed = writeHostRecord(host, buffer, bufferLength);
        if (needed > bufferLength)
            error = WSAENOBUFS;
    }
    // The error is in the high word and the size in the low word: WSAENOBUFS (10055, 0x2747) with
    // 82 bytes needed gives 0x27470052.
    const auto lParam = static_cast<win32::LPARAM>((static_cast<DWORD>(error) << 16) |
                                                   (static_cast<DWORD>(needed) & 0xFFFF));
    win32::PostMessageA(window, message, handle, lParam);
}

} // namespace

// An empty resolver brings the system one back. Look-ups already started keep the copy they took.
void setResolverForTests(Resolver resolver) {
    QMutexLocker lock(&lookups().mutex);
    lookups().resolver = std::move(resolver);
}

HANDLE WSAAsyncGetHostByName(HWND window, UINT message, const char* name, char* buffer,
                             int bufferLength) {
    if (name == nullptr || buffer == nullptr || !win32::IsWindow(window)) {
        win32::SetLastError(WSAEINVAL);
        return nullptr;
    }
    LookupState& state = lookups();
    Resolver resolver;
    {
        QMutexLocker lock(&state.mutex);
        if (state.receiver == nullptr)
            state.receiver = new QObject; // kept for the life of the process
        resolver = state.resolver ? state.resolver : Resolver(&systemResolver);
    }
    const std::uintptr_t handle = state.nextHandle++;
    QObject* receiver = state.receiver;
    std::thread([=, host = QByteArray(name)] {
        const HostLookup found = resolver(host);
        // Queued, so the buffer is written on the receiver's thread between its other events. A
        // caller on that thread has the handle in hand before the completion runs.
        QMetaObject::invokeMethod(
            receiver, [=] { complete(window, message, handle, found, buffer, bufferLength); },
            Qt::QueuedConnection);
    }).detach();
    // A look-up handle is a number handed out as a handle, as the interface types it.
    return reinterpret_cast<HANDLE>(handle); // NOLINT(performance-no-int-to-ptr)
}

hostent* gethostbyaddr(const char* address, int length, int type) {
    // The result is kept per thread: it lasts until the same thread calls again, and the caller
    // must not free it.
    thread_local hostent record{};
    thread_local char name[NI_MAXHOST];
    thread_local u_long found = 0;
    thread_local char* addresses[2] = {nullptr, nullptr};
    thread_local char* aliases[1] = {nullptr};
    if (address == nullptr || length != static_cast<int>(sizeof(u_long)) || type != AF_INET) {
        win32::SetLastError(WSAEFAULT);
        return nullptr;
    }
    ::sockaddr_in socketAddress{};
    socketAddress.sin_family = posix::kAfInet;
    std::memcpy(&socketAddress.sin_addr.s_addr, address, sizeof(u_long));
    // NI_NAMEREQD makes an address without a name fail; otherwise its digits would come back as
    // the name.
    if (::getnameinfo(reinterpret_cast<::sockaddr*>(&socketAddress), sizeof socketAddress, name,
                      sizeof name, nullptr, 0, NI_NAMEREQD) != 0) {
        win32::SetLastError(WSAHOST_NOT_FOUND);
        return nullptr;
    }
    found = socketAddress.sin_addr.s_addr;
    addresses[0] = reinterpret_cast<char*>(&found);
    record.h_name = name;
    record.h_aliases = aliases;
    record.h_addrtype = AF_INET;
    record.h_length = sizeof(u_long);
    record.h_addr_list = addresses;
    return &record;
}

// The result is in network byte order. inet_aton also takes shortened forms: 10.1 reads as
// 10.0.0.1.
u_long inet_addr(const char* text) {
    ::in_addr parsed{};
    if (text == nullptr || ::inet_aton(text, &parsed) == 0)
        return INADDR_NONE;
    return parsed.s_addr;
}

// The text is in one buffer per thread, so copy it before converting a second address.
char* inet_ntoa(in_addr address) {
    thread_local char text[INET_ADDRSTRLEN];
    ::in_addr posix{};
    posix.s_addr = address.S_addr;
    ::inet_ntop(posix::kAfInet, &posix, text, sizeof text);
    return text;
}

} // namespace winsock
