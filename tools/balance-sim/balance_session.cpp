#include "tools/balance-sim/balance_session.h"

#include <algorithm>
#include <cmath>

namespace balance_sim {

BalanceSession::BalanceSession(const BalanceSettings& settings, const SessionTiming& timing,
                               Writer write, QObject* parent, StreamedObserver streamed)
    : QObject(parent), m_protocol(settings), m_timing(timing), m_write(std::move(write)),
      m_streamed(std::move(streamed)) {
    m_clock.start();
    m_sendTimer.setSingleShot(true);
    m_sendTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_sendTimer, &QTimer::timeout, this, &BalanceSession::sendDue);
    m_streamTimer.setTimerType(Qt::PreciseTimer);
    m_streamTimer.setInterval(
        std::max(1, static_cast<int>(std::lround(1000.0 / timing.framesPerSecond))));
    connect(&m_streamTimer, &QTimer::timeout, this,
            [this] { enqueue(m_protocol.streamFrame(), m_clock.elapsed(), true); });
}

void BalanceSession::receive(const QByteArray& bytes) {
    const QByteArray replies = m_protocol.receive(bytes);
    if (!replies.isEmpty())
        enqueue(replies, m_clock.elapsed() + m_timing.replyDelayMs);
    followStreaming();
}

void BalanceSession::followStreaming() {
    if (m_protocol.streaming() && !m_streamTimer.isActive())
        m_streamTimer.start();
    else if (!m_protocol.streaming())
        m_streamTimer.stop();
}

void BalanceSession::enqueue(const QByteArray& bytes, qint64 dueMs, bool streamed) {
    m_queue.push_back({dueMs, bytes, streamed});
    if (!m_sendTimer.isActive())
        sendDue();
}

void BalanceSession::sendDue() {
    while (!m_queue.empty() && m_queue.front().dueMs <= m_clock.elapsed()) {
        const Pending sent = std::move(m_queue.front());
        m_queue.pop_front();
        m_write(sent.bytes);
        if (sent.streamed && m_streamed)
            m_streamed();
    }
    if (!m_queue.empty())
        m_sendTimer.start(static_cast<int>(m_queue.front().dueMs - m_clock.elapsed()));
}

} // namespace balance_sim
