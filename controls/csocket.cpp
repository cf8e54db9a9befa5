/*
 * Drives a non-blocking Winsock socket as a state machine whose steps arrive as messages. Connect
 * creates the socket, looks up a host name if needed and starts connecting; PostGetHostEvent and
 * PostSocketEvent carry on from there, move m_State and raise the handlers. Incoming bytes gather
 * in m_RecvBuffer until GetData takes them, and outgoing bytes wait in m_SendBuffer until
 * SendBufferedData has passed them on. Since a handler may delete the object, code that goes on
 * after an event first checks the result of Raise. Operations such as Connect, SendData and Listen
 * run inside rt::ignoringErrors, so a caller learns the outcome from State and the events.
 */
#include "controls/csocket.h"

#include "controls/socket_support.h"
#include "controls/variant_bytes.h"
#include "platform/core/ansi_text.h"
#include "platform/core/ignoring_errors.h"
#include "platform/winsock/winsock.h"

#include <QPointer>

namespace portlynx {

using namespace MSocketSupport;

namespace {

constexpr std::int32_t kClosed = 0;
constexpr std::int32_t kListening = 2;
constexpr std::int32_t kResolving = 4;
constexpr std::int32_t kResolved = 5;
constexpr std::int32_t kConnecting = 6;
constexpr std::int32_t kConnected = 7;
constexpr std::int32_t kClosing = 8;
constexpr std::int32_t kError = 9;

constexpr std::int32_t kTcp = 0;
constexpr int kListenBacklog = 5;

QString dotted(std::uint32_t address) {
    return QString::fromLatin1(winsock::inet_ntoa(winsock::in_addr{address}));
}

// The result is in network byte order. Text that is not a dotted address gives INADDR_NONE, which
// Connect uses to tell a host name from an address.
std::uint32_t parseDotted(const QString& text) {
    return winsock::inet_addr(ansi::fromUnicode(text).constData());
}

winsock::sockaddr_in socketAddress(std::uint32_t address, std::int32_t port) {
    winsock::sockaddr_in result{};
    result.sin_family = winsock::AF_INET;
    result.sin_port = winsock::htons(static_cast<winsock::u_short>(UnsignedToInteger(port)));
    result.sin_addr.S_addr = address;
    return result;
}

const winsock::sockaddr* asGeneric(const winsock::sockaddr_in& address) {
    return reinterpret_cast<const winsock::sockaddr*>(&address);
}

void splitAddress(const winsock::sockaddr_in& address, std::int32_t& port, QString& ip) {
    // A port above 32767 is negative as a signed 16-bit number: 50000 enters IntegerToUnsigned as
    // -15536.
    port = IntegerToUnsigned(static_cast<std::int16_t>(winsock::ntohs(address.sin_port)));
    ip = dotted(address.sin_addr.S_addr);
}

// Reads the socket's own address (getsockname) or its peer's (getpeername); false on failure.
template <typename Call>
bool readAddress(Call call, std::int32_t socket, std::int32_t& port, QString& ip) {
    winsock::sockaddr_in address{};
    int length = sizeof address;
    if (call(socket, reinterpret_cast<winsock::sockaddr*>(&address), &length) != 0)
        return false;
    splitAddress(address, port, ip);
    return true;
}

// The name a reverse lookup gives for the dotted address, or "" when it gives none.
QString reverseLookup(const QString& ip) {
    const std::uint32_t address = parseDotted(ip);
    const winsock::hostent* host = winsock::gethostbyaddr(reinterpret_cast<const char*>(&address),
                                                          sizeof address, winsock::AF_INET);
    return host == nullptr ? QString() : StringFromPointer(host->h_name);
}

std::int32_t socketOption(std::int32_t socket, int option) {
    int value = 0;
    int length = sizeof value;
    winsock::getsockopt(socket, winsock::SOL_SOCKET, option, reinterpret_cast<char*>(&value),
                        &length);
    return value;
}

} // namespace

template <typename Handler, typename... Args>
bool CSocket::Raise(const Handler& handler, Args&&... args) {
    // The guard lives on the stack and turns null when the object is destroyed, so the last line
    // can answer without touching a member of a deleted object.
    const QPointer<CSocket> alive(this);
    if (handler) {
        // A copy, so a handler that ends the object does not destroy the running handler.
        const Handler running = handler;
        running(std::forward<Args>(args)...);
    }
    return !alive.isNull();
}

CSocket::CSocket() {
    m_MaxDatagramSize = InitWinsock();
}

CSocket::~CSocket() {
    if (m_SocketHandle != -1)
        DestroySocket();
    FinalizeWinsock();
}

void CSocket::SetProtocol(std::int32_t value) {
    // An open socket keeps the protocol it was created with, so a change is ignored until the
    // socket is gone.
    if (m_SocketHandle == -1)
        m_Protocol = value;
}

void CSocket::SetRemoteHost(const QString& value) {
    m_RemoteHost = value;
    const std::uint32_t address = parseDotted(value);
    if (address != winsock::INADDR_NONE)
        m_RemoteHostIP = value;
    if (m_Protocol == kTcp || m_SocketHandle == -1)
        return;
    const bool broadcast = address != winsock::INADDR_NONE && value.endsWith(QLatin1String(".255"));
    if (broadcast == m_Broadcast)
        return;
    const int setting = broadcast ? 1 : 0;
    if (winsock::setsockopt(m_SocketHandle, winsock::SOL_SOCKET, winsock::SO_BROADCAST,
                            reinterpret_cast<const char*>(&setting), sizeof setting) != 0) {
        const int error = winsock::WSAGetLastError();
        rt::raise(error, GetErrorDescription(error), QStringLiteral("CSocket.RemoteHost"));
    }
    m_Broadcast = broadcast;
}

bool CSocket::SocketExists() {
    if (m_SocketHandle != -1)
        return true;
    m_SocketHandle = vbSocket();
    if (m_SocketHandle == -1)
        return false;
    ReadBufferSizes();
    return true;
}

std::int32_t CSocket::vbSocket() {
    std::int32_t result = -1;
    rt::ignoringErrors([&] {
        const winsock::SOCKET created =
            m_Protocol == kTcp
                ? winsock::socket(winsock::AF_INET, winsock::SOCK_STREAM, winsock::IPPROTO_TCP)
                : winsock::socket(winsock::AF_INET, winsock::SOCK_DGRAM, winsock::IPPROTO_UDP);
        if (created == winsock::INVALID_SOCKET)
            return;
        // Notifications of an unregistered socket could not be routed to this object, so it is
        // closed and the result stays -1.
        if (!RegisterSocket(created, this)) {
            winsock::closesocket(created);
            return;
        }
        result = created;
    });
    return result;
}

void CSocket::ReadBufferSizes() {
    if (m_Protocol != kTcp) {
        // The receive size also bounds each read: ReceiveAndReport asks for m_RecvBufferSize
        // bytes, which here leaves room for the largest datagram.
        m_RecvBufferSize = m_MaxDatagramSize;
        m_SendBufferSize = m_MaxDatagramSize;
        return;
    }
    m_RecvBufferSize = socketOption(m_SocketHandle, winsock::SO_RCVBUF);
    m_SendBufferSize = socketOption(m_SocketHandle, winsock::SO_SNDBUF);
}

void CSocket::Connect(std::optional<QString> strRemoteHost,
                      std::optional<std::int32_t> lngRemotePort) {
    rt::ignoringErrors([&] {
        if (!SocketExists())
            return;
        if (strRemoteHost && !strRemoteHost->isEmpty())
            m_RemoteHost = *strRemoteHost;
        if (lngRemotePort)
            m_RemotePort = *lngRemotePort;
        if (m_RemoteHost.isEmpty())
            return;
        // Zero makes PostGetHostEvent connect once the name is resolved; 1, set by
        // SendBufferedData, makes it send instead. A dotted address skips the lookup and connects
        // straight away.
        m_AfterLookup = 0;
        const std::uint32_t address = parseDotted(m_RemoteHost);
        if (address == winsock::INADDR_NONE) {
            m_State = kResolving;
            m_LookupHandle = ResolveHost(m_RemoteHost, this);
            if (m_LookupHandle == 0)
                DestroySocket();
            return;
        }
        // An immediate failure other than would-block ends the call without an event.
        StartConnect(address);
    });
}

std::int32_t CSocket::StartConnect(std::uint32_t address) {
    const winsock::sockaddr_in target = socketAddress(address, m_RemotePort);
    if (winsock::connect(m_SocketHandle, asGeneric(target), sizeof target) == 0)
        return 0;
    const int error = winsock::WSAGetLastError();
    if (error != winsock::WSAEWOULDBLOCK)
        return error;
    m_State = kConnecting;
    return 0;
}

void CSocket::PostGetHostEvent(std::int32_t lookupHandle, std::uint32_t address,
                               const QString& hostName, std::int32_t error) {
    if (error > 0) {
        m_State = kError;
        RaiseSocketError(error, QString());
        return;
    }
    // A later lookup replaces m_LookupHandle, so the answer to an earlier one no longer matches
    // and is dropped.
    if (lookupHandle == 0 || lookupHandle != m_LookupHandle)
        return;
    m_State = kResolved;
    m_RemoteHost = hostName;
    // Set before SendBufferedData runs: with the field still empty, that method would start
    // another lookup instead of sending.
    m_RemoteHostIP = dotted(address);
    if (m_AfterLookup != 0) {
        SendBufferedData();
        return;
    }
    const std::int32_t failure = StartConnect(address);
    if (failure != 0)
        RaiseSocketError(failure, QStringLiteral("CSocket.PostGetHostEvent"));
}

void CSocket::PostSocketEvent(std::int32_t event, std::int32_t error) {
    rt::ignoringErrors([&] {
        if (error > 0) {
            m_State = kError;
            // The socket goes first and the event last, because the handler may delete the object;
            // State() already reads kError in the handler. Received bytes not yet taken are
            // dropped here.
            DestroySocket();
            RaiseSocketError(error, QString());
            return;
        }
        std::int32_t bytesRead = 0;
        switch (event) {
        case winsock::FD_READ:
            ReceiveAndReport(bytesRead);
            return;
        case winsock::FD_WRITE:
            // A write notice with nothing left to send completes the transfer; SendBufferedData
            // posts such a notice itself once the buffer is empty. The flag is cleared before the
            // event so that a handler calling SendData can set it anew.
            if (m_SendBuffer.isEmpty() && m_SendPending) {
                m_SendPending = false;
                Raise(OnSendComplete);
            } else if (!m_SendBuffer.isEmpty()) {
                SendBufferedData();
            }
            return;
        case winsock::FD_ACCEPT: {
            const winsock::SOCKET accepted = winsock::accept(m_SocketHandle, nullptr, nullptr);
            if (accepted != winsock::INVALID_SOCKET)
                Raise(OnConnectionRequest, accepted);
            return;
        }
        case winsock::FD_CONNECT:
            if (readAddress(winsock::getsockname, m_SocketHandle, m_LocalPort, m_LocalIP)) {
                m_LocalHostName = reverseLookup(m_LocalIP);
                if (m_LocalHostName.isEmpty())
                    m_LocalHostName = m_LocalIP;
            }
            m_State = kConnected;
            Raise(OnConnect);
            return;
        case winsock::FD_CLOSE:
            // The peer's last bytes are read and reported before the close.
            do {
                // Each pass reads one chunk: with m_RecvBufferSize 8192 and 10000 bytes waiting,
                // the reads may give 8192, 1808 and 0, and the 0 ends the loop. False means a
                // handler deleted the object, so nothing more of it may be touched.
                if (!ReceiveAndReport(bytesRead))
                    return;
            } while (bytesRead > 0);
            // kClosing here means CloseSocket has already shut down sending. Otherwise the peer
            // closed first, and what is still unsent gets one last attempt.
            if (m_State != kClosing) {
                m_State = kClosing;
                if (!m_SendBuffer.isEmpty() && !SendBufferedData())
                    return;
            }
            // What arrived stays until it is taken: the owner may read it after the close.
            ReleaseSocket();
            m_State = kClosed;
            Raise(OnClose);
            return;
        default:
            return;
        }
    });
}

bool CSocket::ReceiveAndReport(std::int32_t& bytesRead) {
    // bytesRead belongs to the caller, so it stays readable if the handler deletes the object. The
    // event carries the whole unread total: 100 bytes not yet taken plus 20 new ones report 120.
    bytesRead = RecvDataToBuffer(m_RecvBufferSize);
    if (bytesRead <= 0)
        return true;
    return Raise(OnDataArrival, static_cast<std::int32_t>(m_RecvBuffer.size()));
}

std::int32_t CSocket::RecvDataToBuffer(std::int32_t most) {
    QByteArray chunk(most, '\0');
    int count = 0;
    if (m_Protocol == kTcp) {
        count = winsock::recv(m_SocketHandle, chunk.data(), static_cast<int>(chunk.size()), 0);
    } else {
        winsock::sockaddr_in sender{};
        int length = sizeof sender;
        count = winsock::recvfrom(m_SocketHandle, chunk.data(), static_cast<int>(chunk.size()), 0,
                                  reinterpret_cast<winsock::sockaddr*>(&sender), &length);
        if (count > 0) {
            // The sender becomes the remote end, so the next SendData answers whoever wrote last.
            splitAddress(sender, m_RemotePort, m_RemoteHostIP);
            const QString name = reverseLookup(m_RemoteHostIP);
            if (!name.isEmpty())
                m_RemoteHost = name;
        }
    }
    if (count <= 0)
        return 0;
    m_RecvBuffer.append(chunk.constData(), count);
    m_BytesReceived += count;
    return count;
}

void CSocket::TakeWaitingData() {
    rt::ignoringErrors([&] {
        if (m_Protocol != kTcp || m_SocketHandle == -1 || m_State != kConnected)
            return;
        winsock::u_long waiting = 0;
        if (winsock::ioctlsocket(m_SocketHandle, winsock::FIONREAD, &waiting) != 0 || waiting == 0)
            return;
        RecvDataToBuffer(static_cast<std::int32_t>(waiting));
    });
}

void CSocket::GetData(QVariant& varData, std::optional<std::int32_t> varType,
                      std::optional<std::int32_t> maxLen) {
    RecvData(varData, varType, maxLen, true);
}

void CSocket::PeekData(QVariant& varData, std::optional<std::int32_t> varType,
                       std::optional<std::int32_t> maxLen) {
    RecvData(varData, varType, maxLen, false);
}

void CSocket::RecvData(QVariant& varData, std::optional<std::int32_t> varType,
                       std::optional<std::int32_t> maxLen, bool take) {
    rt::ignoringErrors([&] {
        if (m_RecvBuffer.isEmpty())
            return;
        const std::int32_t length = maxLen.value_or(0);
        // With 10 bytes buffered, a maxLen of 4 gives 4 and, when taking, leaves 6; 0, a negative
        // number or 12 gives all 10. An empty buffer has returned earlier with varData untouched.
        const bool part = length > 0 && length <= m_RecvBuffer.size();
        const QByteArray taken = part ? m_RecvBuffer.left(length) : m_RecvBuffer;
        if (take)
            m_RecvBuffer.remove(0, taken.size());
        varData = VariantFromBytes(taken, varType.value_or(vbString));
        m_BytesReceived = static_cast<std::int32_t>(m_RecvBuffer.size());
    });
}

void CSocket::SendData(const QVariant& varData) {
    rt::ignoringErrors([&] {
        // TCP needs a socket that already exists; UDP has no connection to set up, so its socket
        // is created on the first send.
        if (m_Protocol == kTcp ? m_SocketHandle == -1 : !SocketExists())
            return;
        m_SendBuffer = BytesFromVariant(varData);
        m_SendPending = true;
        SendBufferedData();
    });
}

bool CSocket::SendBufferedData() {
    m_SendPending = true;
    int sent = 0;
    if (m_Protocol == kTcp) {
        sent = winsock::send(m_SocketHandle, m_SendBuffer.constData(),
                             static_cast<int>(m_SendBuffer.size()), 0);
    } else if (!m_RemoteHostIP.isEmpty()) {
        const winsock::sockaddr_in target =
            socketAddress(parseDotted(m_RemoteHostIP), m_RemotePort);
        sent = winsock::sendto(m_SocketHandle, m_SendBuffer.constData(),
                               static_cast<int>(m_SendBuffer.size()), 0, asGeneric(target),
                               sizeof target);
    } else {
        // Without an address the bytes wait for the lookup, and PostGetHostEvent then calls this
        // method again. Here sent stays 0, so nothing is taken from waiting bytes and
        // OnSendProgress reports 0 bytes sent.
        m_AfterLookup = 1;
        m_LookupHandle = ResolveHost(m_RemoteHost, this);
    }
    // A refused send (would-block among others) waits for the next write notification.
    if (sent == winsock::SOCKET_ERROR)
        return true;
    if (sent < m_SendBuffer.size()) {
        m_SendBuffer.remove(0, sent);
    } else {
        m_SendBuffer.clear();
        // The write notice is posted rather than handled here, so OnSendComplete is raised from a
        // later message. The upper half of the last parameter is zero, which means no error.
        win32::PostMessageA(WinsockMessageWindow(), WinsockMessage(),
                            static_cast<win32::WPARAM>(m_SocketHandle), winsock::FD_WRITE);
    }
    return Raise(OnSendProgress, static_cast<std::int32_t>(sent),
                 static_cast<std::int32_t>(m_SendBuffer.size()));
}

void CSocket::CloseSocket() {
    rt::ignoringErrors([&] {
        if (m_SocketHandle == -1)
            return;
        // Only a connected socket closes in two steps. In any other state, including a second call
        // while kClosing, it is closed at once and OnClose is not raised.
        if (m_State == kConnected) {
            // No further sends; the peer's close completes it through the close notification.
            m_State = kClosing;
            winsock::shutdown(m_SocketHandle, winsock::SD_SEND);
            return;
        }
        DestroySocket();
        m_State = kClosed;
    });
}

void CSocket::DestroySocket() {
    // This also discards what was received; a close by the peer goes through ReleaseSocket alone
    // to keep it.
    m_RecvBuffer.clear();
    m_BytesReceived = 0;
    ReleaseSocket();
}

void CSocket::ReleaseSocket() {
    if (m_SocketHandle == -1)
        return;
    // Unregistered before closing: once closed, the number can be given to a new socket, whose
    // notices must not reach this object.
    UnregisterSocket(m_SocketHandle);
    winsock::closesocket(m_SocketHandle);
    m_SocketHandle = -1;
    m_Bound = false;
    m_Broadcast = false;
}

void CSocket::Listen() {
    rt::ignoringErrors([&] {
        if (!SocketExists())
            return;
        if (!m_Bound)
            Bind(0, QString());
        m_State = winsock::listen(m_SocketHandle, kListenBacklog) == 0 ? kListening : kError;
    });
}

void CSocket::Bind(std::optional<std::int32_t> lngLocalPort, std::optional<QString> strLocalIP) {
    rt::ignoringErrors([&] {
        if (!SocketExists())
            return;
        if (strLocalIP && !strLocalIP->isEmpty())
            m_LocalIP = *strLocalIP;
        if (lngLocalPort && *lngLocalPort > 0)
            m_LocalPort = *lngLocalPort;
        std::uint32_t address = winsock::INADDR_ANY;
        if (!m_LocalIP.isEmpty()) {
            address = parseDotted(m_LocalIP);
            if (address == winsock::INADDR_NONE)
                return;
        }
        const winsock::sockaddr_in local = socketAddress(address, m_LocalPort);
        if (winsock::bind(m_SocketHandle, asGeneric(local), sizeof local) == 0)
            m_Bound = true;
    });
}

void CSocket::Accept(std::int32_t requestID) {
    rt::ignoringErrors([&] {
        m_SocketHandle = requestID;
        readAddress(winsock::getsockname, m_SocketHandle, m_LocalPort, m_LocalIP);
        m_LocalHostName = m_LocalIP;
        readAddress(winsock::getpeername, m_SocketHandle, m_RemotePort, m_RemoteHostIP);
        m_RemoteHost = m_RemoteHostIP;
        // Asked from the socket itself and set before ReadBufferSizes, which picks the sizes by
        // protocol.
        m_Protocol = socketOption(m_SocketHandle, winsock::SO_TYPE) == winsock::SOCK_STREAM ? 0 : 1;
        ReadBufferSizes();
        // Without registration no notification would arrive, so the state turns to kConnected only
        // when it succeeds.
        if (RegisterSocket(m_SocketHandle, this))
            m_State = kConnected;
    });
}

bool CSocket::RaiseSocketError(std::int32_t number, const QString& source) {
    // The handler takes description and cancelDisplay by reference; as locals they stay valid even
    // if it deletes the object.
    QString description = GetErrorDescription(number);
    bool cancelDisplay = false;
    return Raise(OnError, static_cast<std::int16_t>(number), description, 0, source, QString(), 0,
                 cancelDisplay);
}

} // namespace portlynx
