/*
 * Connects the window-message interface of Winsock to socket objects. InitWinsock counts the
 * objects and starts the library, RegisterSocket creates a hidden window with the first socket,
 * and WindowProc turns the messages posted there into calls on the object found by socket or
 * look-up handle. The shared state sits in one ModuleState, whose optional collections exist only
 * while they are needed; FinalizeWinsock reads the absence of the socket collection as permission
 * to release the library. Sockets must therefore be unregistered before the last object calls
 * FinalizeWinsock.
 */
#include "controls/socket_support.h"

#include "controls/csocket.h"
#include "platform/core/ansi_text.h"
#include "platform/core/runtime_error.h"
#include "platform/winsock/winsock.h"

#include <QHash>
#include <QPointer>

#include <cstring>
#include <memory>
#include <optional>

namespace MSocketSupport {

namespace {

constexpr const char* kLibraryName = "Portlynx2.1";
// Winsock defines this size as large enough for a complete host entry, including the names and
// addresses its pointers lead to.
constexpr int kLookupBufferSize = winsock::MAXGETHOSTSTRUCT;
constexpr long kAllNotifications = winsock::FD_READ | winsock::FD_WRITE | winsock::FD_ACCEPT |
                                   winsock::FD_CONNECT | winsock::FD_CLOSE;

// What a completion needs once its handle arrives: the object to tell and the key under which the
// result buffer is kept.
struct PendingLookup {
    QPointer<CSocket> object;
    QString bufferKey;
};

// The module's state. Objects are held by guarded references, so a notification or a
// completion that arrives after its object has ended finds nothing.
struct ModuleState {
    // Null until a socket is registered or the window is created directly, and null again after
    // DestroyWinsockMessageWindow.
    win32::HWND window = nullptr;
    // Both message numbers stay 0 until the library has started, which is why WindowProc tests for
    // 0 before comparing them.
    win32::UINT socketMessage = 0;
    win32::UINT lookupMessage = 0;
    // The window's own procedure from before WindowProc took over; it handles the messages that
    // are not ours and is put back before the window is destroyed.
    win32::WNDPROC previousProcedure = nullptr;
    // Has a value from the first registration until the last socket is removed, so testing the
    // optional tells whether sockets remain.
    std::optional<QHash<QString, QPointer<CSocket>>> sockets;
    std::optional<QHash<QString, PendingLookup>> lookups;
    // Winsock writes into these buffers while a look-up runs, so the map must hold them until the
    // completion has been handled.
    std::optional<QHash<QString, std::shared_ptr<char[]>>> lookupBuffers;
    bool started = false;
    std::int32_t largestDatagram = 0;
    int objects = 0; // socket objects alive, so the library is released by the last one only
};

// A function-local static, built on first use, so the state does not depend on the initialization
// order of other source files.
ModuleState& module() {
    static ModuleState state;
    return state;
}

// Socket 260 becomes "260S"; look-up handles end in R and buffer addresses in M.
QString socketKey(std::int32_t socket) {
    return QString::number(socket) + QLatin1Char('S');
}

QString lookupKey(std::int32_t handle) {
    return QString::number(handle) + QLatin1Char('R');
}

// A counted reference to the stored object; null when the object has ended.
CSocket* SocketObjectFromPointer(const QPointer<CSocket>& stored) {
    return stored.data();
}

// Drops only the map's share of the buffer. A caller that still holds a shared pointer, as
// deliverLookup does, can go on reading the memory.
void RemoveMemoryBlockKey(const QString& key) {
    if (module().lookupBuffers)
        module().lookupBuffers->remove(key);
}

// Both collections are created together and released together here, so code that finds look-ups
// can count on finding the buffers as well.
void dropLookupCollectionsWhenIdle() {
    ModuleState& state = module();
    if (state.lookups && state.lookups->isEmpty()) {
        state.lookups.reset();
        state.lookupBuffers.reset();
    }
}

// Handles one look-up completion: wParam carries the look-up handle and lParam the error in its
// high word. The bookkeeping is cleared before the object is called, so a new look-up started from
// its event meets consistent collections.
void deliverLookup(win32::WPARAM wParam, win32::LPARAM lParam) {
    ModuleState& state = module();
    if (!state.lookups)
        return;
    const auto handle = static_cast<std::int32_t>(wParam);
    const QString key = lookupKey(handle);
    // An unknown handle yields an empty entry whose object is null, so the function returns below
    // without raising an event.
    const PendingLookup pending = state.lookups->take(key);
    std::shared_ptr<char[]> buffer;
    // This copy is taken before the key is removed, because the host record's pointers lead into
    // the same buffer and are read until the end of the function.
    if (state.lookupBuffers)
        buffer = state.lookupBuffers->value(pending.bufferKey);
    RemoveMemoryBlockKey(pending.bufferKey);
    dropLookupCollectionsWhenIdle();
    CSocket* object = SocketObjectFromPointer(pending.object);
    if (object == nullptr)
        return;
    const std::int32_t error = HiWord(static_cast<std::int32_t>(lParam));
    if (error != 0 || buffer == nullptr) {
        // A failure is reported with handle 0, address 0 and an empty name, leaving the error
        // number as the only information.
        object->PostGetHostEvent(0, 0, QString(), error);
        return;
    }
    winsock::hostent record{};
    std::memcpy(&record, buffer.get(), sizeof record);
    // The address list is an array of pointers; only its first entry is used, and its first four
    // bytes are the IPv4 address in network byte order.
    char* first = nullptr;
    std::memcpy(&first, record.h_addr_list, sizeof first);
    winsock::u_long address = 0;
    std::memcpy(&address, first, sizeof address);
    object->PostGetHostEvent(handle, address, StringFromPointer(record.h_name), 0);
}

} // namespace

// The object is counted even when the start fails, so each call needs its own FinalizeWinsock.
// Later calls return the remembered datagram size without starting Winsock again.
std::int32_t InitWinsock() {
    ModuleState& state = module();
    ++state.objects;
    if (state.started)
        return state.largestDatagram;
    winsock::WSADATA data{};
    // 0x0101 asks for version 1.1, with the major number in the low byte and the minor number in
    // the high byte.
    if (winsock::WSAStartup(0x0101, &data) != 0)
        return 0;
    state.started = true;
    state.largestDatagram = data.iMaxUdpDg;
    // Windows gives out the same number for the same string across the session, outside the range
    // of ordinary window messages, so ours cannot be mistaken for a system message.
    state.lookupMessage =
        win32::RegisterWindowMessageA((QByteArray(kLibraryName) + ".ResolveMessage").constData());
    state.socketMessage =
        win32::RegisterWindowMessageA((QByteArray(kLibraryName) + ".WinsockMessage").constData());
    return state.largestDatagram;
}

// The count stops at 0, so a surplus call cannot make it negative. WSACleanup must balance the one
// successful WSAStartup, hence the test of the started flag.
void FinalizeWinsock() {
    ModuleState& state = module();
    if (state.objects > 0)
        --state.objects;
    if (state.objects == 0 && !state.sockets && state.started) {
        winsock::WSACleanup();
        state.started = false;
    }
}

// Makes the object reachable for notifications of the socket. It returns false when the window
// cannot be created, when the socket number is already registered, or when Winsock refuses the
// request.
bool RegisterSocket(std::int32_t socket, CSocket* object) {
    ModuleState& state = module();
    if (state.window == nullptr && CreateWinsockMessageWindow() == nullptr)
        return false;
    if (!state.sockets)
        state.sockets.emplace();
    const QString key = socketKey(socket);
    if (state.sockets->contains(key))
        return false;
    // The entry goes in before notifications are requested, so the first one already finds its
    // object.
    state.sockets->insert(key, object);
    // Requesting notifications also switches the socket to non-blocking mode, so its calls report
    // results through messages instead of waiting.
    return winsock::WSAAsyncSelect(socket, state.window, state.socketMessage, kAllNotifications) ==
           0;
}

// Returns false when nothing is registered or the socket is -1, the invalid socket number;
// removing the last socket also takes down the window.
bool UnregisterSocket(std::int32_t socket) {
    ModuleState& state = module();
    if (!state.sockets || socket == -1)
        return false;
    // An event mask of 0 ends the notifications. Messages already in the queue may still arrive,
    // and WindowProc ignores them because the entry is gone.
    winsock::WSAAsyncSelect(socket, state.window, 0, 0);
    state.sockets->remove(socketKey(socket));
    if (!state.sockets->isEmpty())
        return true;
    state.sockets.reset();
    return DestroyWinsockMessageWindow();
}

// The completion is posted to the shared window, which this function does not create, so the
// window must exist beforehand.
std::int32_t ResolveHost(const QString& hostName, CSocket* object) {
    ModuleState& state = module();
    // The non-throwing form turns a lack of memory into the result 0, the same answer as a look-up
    // that could not be started.
    std::shared_ptr<char[]> buffer(new (std::nothrow) char[kLookupBufferSize]);
    if (buffer == nullptr)
        return 0;
    if (!state.lookups) {
        state.lookups.emplace();
        state.lookupBuffers.emplace();
    }
    const QString bufferKey =
        QString::number(reinterpret_cast<quintptr>(buffer.get())) + QLatin1Char('M');
    // The buffer is stored before the call because Winsock fills it after the call has returned.
    state.lookupBuffers->insert(bufferKey, buffer);
    const auto handle = reinterpret_cast<std::intptr_t>(winsock::WSAAsyncGetHostByName(
        state.window, state.lookupMessage, ansi::fromUnicode(hostName).constData(), buffer.get(),
        kLookupBufferSize));
    if (handle != 0) {
        // Storing the handle after the call loses nothing: the completion is a posted message and
        // cannot be dispatched until this thread handles messages again.
        state.lookups->insert(lookupKey(static_cast<std::int32_t>(handle)),
                              PendingLookup{object, bufferKey});
        return static_cast<std::int32_t>(handle);
    }
    RemoveMemoryBlockKey(bufferKey);
    dropLookupCollectionsWhenIdle();
    return 0;
}

// Receives everything sent to the hidden window. The two registered messages are consumed with
// result 0, and the rest goes to the window's former procedure.
win32::LRESULT WindowProc(win32::HWND window, win32::UINT message, win32::WPARAM wParam,
                          win32::LPARAM lParam) {
    ModuleState& state = module();
    try {
        if (message == state.socketMessage && message != 0) {
            if (!state.sockets)
                return 0;
            CSocket* object = SocketObjectFromPointer(
                state.sockets->value(socketKey(static_cast<std::int32_t>(wParam))));
            if (object != nullptr)
                object->PostSocketEvent(LoWord(static_cast<std::int32_t>(lParam)),
                                        HiWord(static_cast<std::int32_t>(lParam)));
            return 0;
        }
        if (message == state.lookupMessage && message != 0) {
            deliverLookup(wParam, lParam);
            return 0;
        }
    } catch (const rt::RuntimeError&) {
        // A run-time error ends here, because an exception must not pass through the system code
        // that called this procedure.
        return 0;
    }
    return win32::CallWindowProcA(state.previousProcedure, window, message, wParam, lParam);
}

// Uses the system's STATIC class, so no window class has to be registered, and then replaces the
// window's procedure with WindowProc. Without the visible style the window never appears.
win32::HWND CreateWinsockMessageWindow() {
    ModuleState& state = module();
    state.window = win32::CreateWindowExA(0, "STATIC", "SOCKET_WINDOW", 0, 0, 0, 0, 0, nullptr,
                                          nullptr, nullptr, nullptr);
    // The window long carries the procedure's address as an integer.
    if (state.window != nullptr)
        state.previousProcedure =
            reinterpret_cast<win32::WNDPROC>( // NOLINT(performance-no-int-to-ptr)
                win32::SetWindowLongA(state.window, win32::GWL_WNDPROC,
                                      reinterpret_cast<win32::LONG_PTR>(&WindowProc)));
    return state.window;
}

bool DestroyWinsockMessageWindow() {
    ModuleState& state = module();
    // The former procedure returns first, so messages sent during destruction no longer reach
    // WindowProc.
    win32::SetWindowLongA(state.window, win32::GWL_WNDPROC,
                          reinterpret_cast<win32::LONG_PTR>(state.previousProcedure));
    const bool destroyed = win32::DestroyWindow(state.window) != win32::FALSE;
    state.window = nullptr;
    // Look-ups still pending can no longer complete: their completions went to this window.
    state.lookups.reset();
    state.lookupBuffers.reset();
    return destroyed;
}

win32::HWND WinsockMessageWindow() {
    return module().window;
}

win32::UINT WinsockMessage() {
    return module().socketMessage;
}

win32::UINT ResolveMessage() {
    return module().lookupMessage;
}

// The table is built on the first call; a number without an entry, such as 10059, gives "Unknown
// error."
QString GetErrorDescription(std::int32_t errorNumber) {
    static const QHash<std::int32_t, QString> texts = {
        {10004, QStringLiteral("Interrupted function call.")},
        {10013, QStringLiteral("Permission denied.")},
        {10014, QStringLiteral("Bad address.")},
        {10022, QStringLiteral("Invalid argument.")},
        {10024, QStringLiteral("Too many open files.")},
        {10035, QStringLiteral("Resource temporarily unavailable.")},
        {10036, QStringLiteral("Operation now in progress.")},
        {10037, QStringLiteral("Operation already in progress.")},
        {10038, QStringLiteral("Socket operation on nonsocket.")},
        {10039, QStringLiteral("Destination address required.")},
        {10040, QStringLiteral("Message too long.")},
        {10041, QStringLiteral("Protocol wrong type for socket.")},
        {10042, QStringLiteral("Bad protocol option.")},
        {10043, QStringLiteral("Protocol not supported.")},
        {10044, QStringLiteral("Socket type not supported.")},
        {10045, QStringLiteral("Operation not supported.")},
        {10046, QStringLiteral("Protocol family not supported.")},
        {10047, QStringLiteral("Address family not supported by protocol family.")},
        {10048, QStringLiteral("Address already in use.")},
        {10049, QStringLiteral("Cannot assign requested address.")},
        {10050, QStringLiteral("Network is down.")},
        {10051, QStringLiteral("Network is unreachable.")},
        {10052, QStringLiteral("Network dropped connection on reset.")},
        {10053, QStringLiteral("Software caused connection abort.")},
        {10054, QStringLiteral("Connection reset by peer.")},
        {10055, QStringLiteral("No buffer space available.")},
        {10056, QStringLiteral("Socket is already connected.")},
        {10057, QStringLiteral("Socket is not connected.")},
        {10058, QStringLiteral("Cannot send after socket shutdown.")},
        {10060, QStringLiteral("Connection timed out.")},
        {10061, QStringLiteral("Connection refused.")},
        {10064, QStringLiteral("Host is down.")},
        {10065, QStringLiteral("No route to host.")},
        {10067, QStringLiteral("Too many processes.")},
        {10091, QStringLiteral("Network subsystem is unavailable.")},
        {10092, QStringLiteral("Winsock.dll version out of range.")},
        {10093, QStringLiteral("Successful WSAStartup not yet performed.")},
        {10101, QStringLiteral("Graceful shutdown in progress.")},
        {10107, QStringLiteral("System call failure.")},
        {10109, QStringLiteral("Class type not found.")},
        {11001, QStringLiteral("Host not found.")},
        {11002, QStringLiteral("Nonauthoritative host not found.")},
        {11003, QStringLiteral("This is a nonrecoverable error.")},
        {11004, QStringLiteral("Valid name, no data record of requested type.")},
    };
    return texts.value(errorNumber, QStringLiteral("Unknown error."));
}

// A null pointer gives a null string; otherwise the text must end with a zero byte, because its
// length is found by scanning.
QString StringFromPointer(const char* text) {
    return text == nullptr ? QString() : ansi::toUnicode(QByteArray(text));
}

std::int32_t LoWord(std::int32_t value) {
    return value & 0xFFFF;
}

std::int32_t HiWord(std::int32_t value) {
    // The unsigned cast keeps the sign bit from being copied downwards during the shift.
    return (static_cast<std::uint32_t>(value) >> 16) & 0xFFFF;
}

// The bits are kept and read as signed: 40000 becomes -25536. A negative input such as -1 counts
// as 4294967295 and raises the overflow error.
std::int16_t UnsignedToInteger(std::int32_t value) {
    if (static_cast<std::uint32_t>(value) > 0xFFFF)
        rt::raise(rt::kOverflow);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

// The reverse of UnsignedToInteger: -25536 becomes 40000, and 0 to 32767 stay as they are.
std::int32_t IntegerToUnsigned(std::int16_t value) {
    return static_cast<std::uint16_t>(value);
}

} // namespace MSocketSupport
