#include "controls/comm.h"

#include "controls/message_box.h"
#include "controls/system_error_text.h"
#include "controls/version_info.h"
#include "platform/core/clock.h"
#include "platform/core/ignoring_errors.h"
#include "platform/core/last_error.h"
#include "platform/core/pump_messages.h"
#include "platform/core/runtime_error.h"

#include <QLoggingCategory>
#include <QScopedValueRollback>

#include <algorithm>

namespace portlynx {

namespace {

// The link state and errors the control reports, and the text it drops; off unless a logging
// rule switches it on.
Q_LOGGING_CATEGORY(lcComm, "portlynx.comm", QtWarningMsg)

constexpr int kPollingIntervalMs = 10;
// The most frames one wake-up of the timer delivers; a wake-up owed more comes again at once.
constexpr int kMostFramesAtOnce = 10;
constexpr std::int32_t kMaxTimeOut = 65535;
constexpr std::int16_t kStateTrue = -1;
constexpr std::int16_t kStateFalse = 0;

} // namespace

template <typename Steps> void Comm::reportErrors(Steps steps) {
    try {
        steps();
    } catch (const rt::RuntimeError& error) {
        RaiseError(error.number(), error.description(), m_CommSource);
    }
}

template <typename Work> void Comm::onTimer(Work work) {
    ++m_timerDepth;
    work();
    --m_timerDepth;
}

Comm::Comm(const TransportFactory& makeTransports, CommEvents& events)
    : m_transports(makeTransports(*this)), m_events(events) {
    // One shot, armed again for the next tick on the 10 ms cadence (see armPolling); precise, so
    // that it wakes close to the tick it was armed for.
    TimerChechBuffer.setSingleShot(true);
    TimerChechBuffer.setTimerType(Qt::PreciseTimer);
    TimerTimeOut.setSingleShot(true);
    TimerTimeOut.setTimerType(Qt::PreciseTimer);
    connect(&TimerChechBuffer, &QTimer::timeout, this, [this] {
        onTimer([this] {
            countTicksDue();
            if (m_CommSource == None || ticksOwed() == 0) {
                armPolling(false);
                return;
            }
            for (int frame = 0; frame < kMostFramesAtOnce && ticksOwed() > 0; ++frame) {
                if (!CheckBuffer() || !TimerChechBuffer.isActive() || m_CommSource == None)
                    break;
            }
        });
    });
    connect(&TimerTimeOut, &QTimer::timeout, this, [this] { onTimer([this] { onTimeOut(); }); });
}

Comm::~Comm() {
    Terminate();
}

void Comm::Terminate() {
    if (m_terminated)
        return;
    m_terminated = true;
    TimerChechBuffer.stop();
    TimerTimeOut.stop();
    if (m_Comm != nullptr) {
        bool closed = false;
        rt::ignoringErrors([&] { m_Comm->SetCommOpen(closed); });
        rt::ignoringErrors([&] { RaiseCommState(); });
    }
    m_Comm = nullptr;
}

ILinkora& Comm::transport() const {
    if (m_Comm == nullptr)
        rt::raise(rt::kObjectNotSet);
    return *m_Comm;
}

void Comm::SetMaxFrameSize(std::int32_t value) {
    m_MaxFrameSize = value;
    m_propertiesChanged = true;
}

void Comm::SetMarkersEndOfFrame(const QByteArray& value) {
    m_Markers = value.isEmpty() ? kDefaultMarkers : value;
    ClearBuffer();
    m_propertiesChanged = true;
}

void Comm::SetCommSource(std::int32_t value) {
    reportErrors([&] {
        SetCommOpen(false);
        switch (value) {
        case None:
            m_Comm = nullptr;
            break;
        case TCP:
            m_Comm = m_transports.TCP1.get();
            break;
        case Serial:
            m_Comm = m_transports.SerialAPI1.get();
            break;
        default:
            break;
        }
        m_CommSource = value;
    });
}

std::int16_t Comm::SerialPort() const {
    const auto* settings = dynamic_cast<const SerialSettings*>(m_transports.SerialAPI1.get());
    return settings != nullptr ? settings->CommPort() : 0;
}

void Comm::SetSerialPort(std::int16_t value) {
    if (auto* settings = dynamic_cast<SerialSettings*>(m_transports.SerialAPI1.get()))
        settings->SetCommPort(value);
}

std::int32_t Comm::SerialBaudRate() const {
    const auto* settings = dynamic_cast<const SerialSettings*>(m_transports.SerialAPI1.get());
    return settings != nullptr ? settings->BaudRate() : 0;
}

void Comm::SetSerialBaudRate(std::int32_t value) {
    if (auto* settings = dynamic_cast<SerialSettings*>(m_transports.SerialAPI1.get()))
        settings->SetBaudRate(value);
}

QString Comm::NetRemoteHost() const {
    const auto* settings = dynamic_cast<const NetSettings*>(m_transports.TCP1.get());
    return settings != nullptr ? settings->RemoteHost() : QString();
}

void Comm::SetNetRemoteHost(const QString& value) {
    auto* settings = dynamic_cast<NetSettings*>(m_transports.TCP1.get());
    if (settings == nullptr)
        return;
    // The transport drops its connection for the new host.
    if (m_Comm == m_transports.TCP1.get() && CommOpen())
        EndOfConnection();
    settings->SetRemoteHost(value);
}

std::int32_t Comm::NetRemotePort() const {
    const auto* settings = dynamic_cast<const NetSettings*>(m_transports.TCP1.get());
    return settings != nullptr ? settings->RemotePort() : 0;
}

void Comm::SetNetRemotePort(std::int32_t value) {
    if (auto* settings = dynamic_cast<NetSettings*>(m_transports.TCP1.get()))
        settings->SetRemotePort(value);
}

void Comm::ClearBuffer() {
    if (m_Comm != nullptr)
        rt::ignoringErrors([&] { m_Comm->InputData(); });
    m_Buffer.clear();
}

QByteArray Comm::InputData() {
    QByteArray text;
    text.swap(m_Buffer);
    return text;
}

bool Comm::CommOpen() const {
    return m_Comm != nullptr && m_Comm->CommOpen();
}

void Comm::SetCommOpen(bool value) {
    if (m_Comm == nullptr)
        return;
    reportErrors([&] {
        m_CountTO = 0;
        // Assigning either value ends the connection that is open now.
        if (CommOpen())
            EndOfConnection();
        if (value)
            DropUnfinishedFrame();
        bool state = value;
        transport().SetCommOpen(state);
        ::PumpMessages();
        if (CommOpen())
            startPolling();
        else
            TimerChechBuffer.stop();
        RaiseCommState();
    });
}

void Comm::OutputData(const QByteArray& strToSent, std::int32_t timeOut) {
    if (!CommOpen())
        return;
    ::PumpMessages();
    QByteArray text = strToSent;
    transport().SetOutputData(text);
    if (timeOut < 0 || timeOut > kMaxTimeOut)
        rt::raise(rt::kInvalidPropertyValue);
    TimerTimeOut.stop();
    m_TimeOutMs = timeOut;
    m_TimeOutArmed = rt::TickCountMs();
    // An interval of 0 never elapses.
    if (timeOut > 0)
        TimerTimeOut.start(timeOut);
}

// At most one frame per 10 ms tick, so frames that arrive together come one a tick, and a tick
// that found no frame is not kept. Ticks missed while the thread was held are made up: kept to
// one a tick, frames that come as fast as the ticks would each stay as late as the hold was long.
bool Comm::CheckBuffer() {
    if (m_Delivering)
        return false;
    bool delivered = false;
    reportErrors([&] {
        TimerChechBuffer.stop();
        m_Buffer += transport().InputData();
        const std::int32_t n = CountFrames();
        if (n > 0) {
            if (m_TickOwed)
                m_TickOwed = false;
            else
                --m_HeldTicks;
            delivered = DeliverFrame(n);
        } else {
            letTicksGo();
        }
        armPolling(delivered && ticksOwed() > 0);
    });
    return delivered;
}

void Comm::startPolling() {
    m_NextTick = rt::TickCountMs() + kPollingIntervalMs;
    m_TickOwed = false;
    m_HeldTicks = 0;
    m_KeepHeldTicksUntil = 0;
    armPolling(false);
}

// At once means after the events that wait; otherwise at the next tick of the cadence, however
// long the last one's work took.
void Comm::armPolling(bool atOnce) {
    if (atOnce) {
        TimerChechBuffer.start(0);
        return;
    }
    TimerChechBuffer.start(static_cast<int>(
        std::clamp<long long>(m_NextTick - rt::TickCountMs(), 0, kPollingIntervalMs)));
}

// The cadence owes one frame per 10 ms tick. A wake-up that comes a whole tick or more late
// counts every tick that passed meanwhile: the thread was held, and those ticks are made up.
void Comm::countTicksDue() {
    const long long now = rt::TickCountMs();
    if (now < m_NextTick)
        return;
    const long long missed = (now - m_NextTick) / kPollingIntervalMs;
    m_NextTick += (missed + 1) * kPollingIntervalMs;
    m_TickOwed = true;
    if (missed > 0) {
        m_HeldTicks += missed;
        m_KeepHeldTicksUntil = std::max(m_KeepHeldTicksUntil, now + missed * kPollingIntervalMs);
    }
}

// A tick that found no frame is let go. The ticks of a hold are kept for as long again as the
// hold lasted: a peer held back by the full connection sends the rest only once what queued is
// taken.
void Comm::letTicksGo() {
    m_TickOwed = false;
    if (rt::TickCountMs() >= m_KeepHeldTicksUntil)
        m_HeldTicks = 0;
}

bool Comm::DeliverFrame(std::int32_t framesCount) {
    const qsizetype pos = m_Buffer.indexOf(m_Markers);
    TimerTimeOut.stop();
    m_CountTO = 0;
    const QByteArray frame = m_Buffer.left(pos + m_Markers.size());
    bool clearFrameData = true;
    {
        const QScopedValueRollback delivering(m_Delivering, true);
        m_events.OnComm(frame, framesCount, static_cast<std::int32_t>(m_Buffer.size()),
                        clearFrameData);
    }
    // The handler may have taken text out of the buffer: never remove more than is there.
    if (clearFrameData && m_Buffer.size() >= frame.size())
        m_Buffer.remove(0, frame.size());
    return clearFrameData;
}

void Comm::EndOfConnection() {
    rt::ignoringErrors([&] { m_Buffer += transport().InputData(); });
    // Inside a handler the frames wait for the polling; while ending, nobody listens.
    if (m_Delivering || m_terminated)
        return;
    for (std::int32_t n = CountFrames(); n > 0; n = CountFrames()) {
        if (!DeliverFrame(n))
            return;
    }
}

void Comm::DropUnfinishedFrame() {
    const qsizetype last = m_Buffer.lastIndexOf(m_Markers);
    const qsizetype kept = last < 0 ? 0 : last + m_Markers.size();
    if (m_Buffer.size() > kept)
        qCInfo(lcComm, "dropped %lld characters of an unfinished frame",
               static_cast<long long>(m_Buffer.size() - kept));
    m_Buffer.truncate(kept);
}

std::int32_t Comm::CountFrames() {
    std::int32_t n = 0;
    reportErrors([&] {
        if (m_Buffer.size() < 3)
            return;
        for (qsizetype p = m_Buffer.indexOf(m_Markers); p >= 0;
             p = m_Buffer.indexOf(m_Markers, p + m_Markers.size()))
            ++n;
        if (m_Buffer.size() > m_MaxFrameSize && n == 0) {
            ::PumpMessages();
            m_events.IncorrectFrames();
            ::PumpMessages();
        }
    });
    return n;
}

void Comm::onTimeOut() {
    TimerTimeOut.stop();
    // A timer may wake a little early; it then waits out the rest of the interval.
    const long long left = m_TimeOutMs - (rt::TickCountMs() - m_TimeOutArmed);
    if (left > 0) {
        TimerTimeOut.start(static_cast<int>(left));
        return;
    }
    ++m_CountTO;
    if (CountFrames() == 0)
        m_events.TimeOut(m_TimeOutMs, m_CountTO);
}

void Comm::RaiseCommState() {
    const auto openState = [this] { return transport().CommOpen() ? kStateTrue : kStateFalse; };
    std::int16_t state = openState();
    // A connection that ended by itself (the peer closed, an error) still hands over the frames
    // it brought before the host hears that it is closed; a handler may have reopened it.
    if (state == kStateFalse && m_LastState == kStateTrue) {
        EndOfConnection();
        state = openState();
    }
    if (state != m_LastState) {
        // A connection that completes after the transport's wait starts the polling, or its
        // frames would collect in the transport while the link reads as open.
        if (state == kStateTrue && !TimerChechBuffer.isActive() && !m_Delivering)
            startPolling();
        m_LastState = state;
        qCInfo(lcComm, "link %s (source %d)", state == kStateTrue ? "open" : "closed",
               m_CommSource);
        m_events.CommIsOpen(state == kStateTrue);
    }
}

void Comm::RaiseError(std::int32_t number, const QString& description, std::int32_t source) {
    if (number == 0)
        number = static_cast<std::int32_t>(win32::GetLastError());
    rt::ignoringErrors([&] { RaiseCommState(); });
    const QString text = GetSystemErrorText(number);
    const QString shown = text.isEmpty() ? description : text;
    qCInfo(lcComm, "error %d from source %d: %s", number, source, qUtf8Printable(shown));
    m_events.ErrorComm(number, shown, source);
}

void Comm::About() {
    showMessageBox(kOkOnly, QString::fromLatin1(version::kProductName),
                   QString::fromLatin1(version::kCompanyName) + QLatin1Char('\r') +
                       QString::fromLatin1(version::kProductName) + QLatin1Char('\r') +
                       version::versionLine());
}

} // namespace portlynx
