/*
 * Runs a TCP link over one CSocket and passes its events on to the containing control. Opening
 * first drops the old connection, then connects and dispatches messages until the socket settles
 * or the wait ends. Because handlers run inside those waits and may destroy the transport, code
 * continues after a pump only if PumpWhileAlive returns true. The m_Dropped flag separates text of
 * the current link from text that arrives after the host closed it.
 */
#include "controls/tcp.h"

#include "controls/is_within_time.h"
#include "platform/core/clock.h"
#include "platform/core/pump_messages.h"
#include "platform/core/runtime_error.h"

#include <QLoggingCategory>
#include <QVariant>

namespace portlynx::transport {

namespace {

// Connects, closes, socket errors and dropped text of the TCP transport and its socket; off
// unless a logging rule switches it on.
Q_LOGGING_CATEGORY(lcTcp, "portlynx.tcp", QtWarningMsg)

constexpr std::int32_t kClosed = 0;
constexpr std::int32_t kConnected = 7;
constexpr std::int32_t kError = 9;
constexpr std::int32_t kConnectWaitMs = 3000;

} // namespace

TCP::TCP(CommCallbacks& container) : m_Container(container), m_WS(std::make_unique<CSocket>()) {
    // The handlers capture this object; the socket is owned by it.
    m_WS->OnConnect = [this] {
        qCInfo(lcTcp, "connected to %s", qUtf8Printable(peerName()));
        m_Container.RaiseCommState();
    };
    m_WS->OnClose = [this] { WS_OnClose(); };
    m_WS->OnDataArrival = [this](std::int32_t) {
        if (DataArrived)
            DataArrived();
    };
    m_WS->OnSendComplete = [this] {
        if (OutSent)
            OutSent(m_LastOutput);
    };
    m_WS->OnError = [this](std::int16_t Number, QString& Description, std::int32_t, const QString&,
                           const QString&, std::int32_t,
                           bool& CancelDisplay) { WS_OnError(Number, Description, CancelDisplay); };
    m_WS->SetProtocol(0);
    m_WS->SetLocalPort(0);
    if (m_WS->State() != kClosed)
        m_WS->CloseSocket();
}

TCP::~TCP() {
    *m_alive = false;
    if (m_WS->State() != kClosed)
        m_WS->CloseSocket();
}

// Catches only rt::RuntimeError; other exceptions pass through to the caller.
template <typename Step> void TCP::ReportingErrors(Step&& step) {
    try {
        step();
    } catch (const rt::RuntimeError& error) {
        m_Container.RaiseError(error.number(), error.description(), enCommSource::TCP);
    }
}

QString TCP::peerName() const {
    return m_WS->RemoteHost() + u':' + QString::number(m_WS->RemotePort());
}

bool TCP::PumpWhileAlive(int times) {
    // A local share of the flag keeps it readable after a handler has destroyed this object and
    // its member pointer.
    const std::shared_ptr<bool> alive = m_alive;
    for (int i = 0; i < times && *alive; ++i)
        PumpMessages();
    return *alive;
}

QString TCP::RemoteHost() const {
    return m_WS->RemoteHost();
}

// The old link is closed and one round of messages dispatched before the host changes, so pending
// events still see the former name.
void TCP::SetRemoteHost(const QString& value) {
    ReportingErrors([&] {
        DropConnection();
        if (!PumpWhileAlive(1))
            return;
        m_WS->SetRemoteHost(value);
    });
}

std::int32_t TCP::RemotePort() const {
    return m_WS->RemotePort();
}

void TCP::SetRemotePort(std::int32_t value) {
    ReportingErrors([&] {
        if (!CommOpen())
            m_WS->SetRemotePort(value);
    });
}

bool TCP::CommOpen() const {
    return m_WS->State() == kConnected;
}

// Without a host or with port 0 nothing happens, and even an existing link stays as it is.
// Assigning False drops the link and pumps once; assigning True pumps twice and connects.
void TCP::SetCommOpen(bool& value) {
    ReportingErrors([&] {
        if (m_WS->RemoteHost().isEmpty() || m_WS->RemotePort() == 0)
            return;
        // A connected transport is dropped here, so assigning True connects anew.
        DropConnection();
        if (!PumpWhileAlive(1) || !value || !PumpWhileAlive(1))
            return;
        // A dropped connection whose peer has not closed yet still holds its socket, which
        // cannot connect again: it is released now, so the new connect gets a socket of its own.
        if (m_WS->State() != kClosed)
            m_WS->CloseSocket();
        // The new connection starts with nothing of the one before.
        DiscardReceived();
        // Cleared only after the old text was discarded; from here on InputData returns what
        // arrives.
        m_Dropped = false;
        qCInfo(lcTcp, "connecting to %s", qUtf8Printable(peerName()));
        m_WS->Connect();
        const long long start = rt::TickCountMs();
        const auto settled = [this] {
            return m_WS->State() == kConnected || m_WS->State() == kClosed ||
                   m_WS->State() == kError;
        };
        // The socket's connect and error events run inside this wait.
        do {
            // The loop body runs at least once, so events already queued are handled before the
            // state is tested.
            if (!PumpWhileAlive(3))
                return;
            rt::yieldBriefly();
        } while (!settled() && IsWithinTime(start, kConnectWaitMs));
        if (!settled())
            qCInfo(lcTcp, "no connection to %s within %d ms; it may still come",
                   qUtf8Printable(peerName()), kConnectWaitMs);
    });
}

// The bytes are taken from the socket even when the link was dropped, so unwanted text does not
// pile up; the caller then gets an empty array.
QByteArray TCP::InputData() {
    m_WS->TakeWaitingData();
    const std::int32_t waiting = m_WS->BytesReceived();
    if (waiting <= 0)
        return {};
    QVariant data = QByteArray();
    m_WS->GetData(data, CSocket::vbString, waiting);
    if (!m_Dropped)
        return data.toByteArray();
    qCInfo(lcTcp, "dropped %d bytes that arrived after the connection to %s was closed", waiting,
           qUtf8Printable(peerName()));
    return {};
}

void TCP::DropConnection() {
    if (m_WS->State() == kConnected)
        qCInfo(lcTcp, "closed the connection to %s", qUtf8Printable(peerName()));
    if (m_WS->State() != kClosed)
        m_WS->CloseSocket();
    // Set even if the socket was already closed, so InputData returns nothing until the next
    // connect.
    m_Dropped = true;
}

void TCP::DiscardReceived() {
    const std::int32_t waiting = m_WS->BytesReceived();
    QVariant discarded;
    // Called without a length, unlike in InputData, where the byte count is passed.
    m_WS->GetData(discarded, CSocket::vbString);
    if (waiting > 0)
        qCInfo(lcTcp, "dropped %d bytes left from the last connection to %s", waiting,
               qUtf8Printable(peerName()));
}

std::int32_t TCP::InputCount() const {
    return m_WS->BytesReceived();
}

// The text is remembered even when no link is open, but it is sent only while connected; OutSent
// later reports this copy.
void TCP::SetOutputData(QByteArray& text) {
    m_LastOutput = text;
    if (CommOpen())
        m_WS->SendData(QVariant(text));
}

void TCP::WS_OnClose() {
    // After the host's own close, the peer's close only completes it.
    if (!m_Dropped)
        qCInfo(lcTcp, "%s closed the connection", qUtf8Printable(peerName()));
    if (m_WS->State() != kClosed)
        m_WS->CloseSocket();
    // Raised after closing and as the last step, since the container's handler may end this
    // transport.
    m_Container.RaiseCommState();
}

void TCP::WS_OnError(std::int16_t Number, QString& Description, bool& CancelDisplay) {
    qCInfo(lcTcp, "socket error %d on %s: %s", Number, qUtf8Printable(peerName()),
           qUtf8Printable(Description));
    // Set so that the socket shows no message of its own; the error goes to the container instead.
    CancelDisplay = true;
    if (m_WS->State() != kClosed)
        m_WS->CloseSocket();
    m_Container.RaiseError(Number, Description, enCommSource::TCP);
}

} // namespace portlynx::transport
