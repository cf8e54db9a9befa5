/*
 * Runs the timing of one line on the event loop. Received bytes pass through the protocol, and its
 * replies join the stream's frames in one queue, which a single-shot timer drains into the writer.
 * A second single-shot timer paces the stream; each run works out the next wait from the stream's
 * start, so late wake-ups don't add up. Due times and periods are read from the same clock, which
 * the constructor starts.
 */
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
    m_streamTimer.setSingleShot(true);
    m_streamTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_streamTimer, &QTimer::timeout, this, &BalanceSession::streamDue);
}

void BalanceSession::receive(const QByteArray& bytes) {
    const QByteArray replies = m_protocol.receive(bytes);
    if (!replies.isEmpty())
        enqueue(replies, m_clock.elapsed() + m_timing.replyDelayMs);
    // Comes after the replies are queued, so the acknowledgement of "C1" already stands ahead of
    // the stream's first frame.
    followStreaming();
}

void BalanceSession::followStreaming() {
    // A repeated "C1" finds the timer running and leaves the periods alone. On a fresh start
    // streamDue() only sets the timer: at 10 frames per second the first frame comes 100 ms later.
    if (m_protocol.streaming() && !m_streamTimer.isActive()) {
        m_streamStartNs = m_clock.nsecsElapsed();
        m_streamPeriod = 0;
        streamDue();
    } else if (!m_protocol.streaming()) {
        m_streamTimer.stop();
    }
}

void BalanceSession::streamDue() {
    const double periodNs = 1e9 / m_timing.framesPerSecond;
    // Multiplied out from the start, so rounding doesn't build up: at 3 frames per second period 3
    // is due at 1000000000 ns, not at three times 333333333.
    const auto dueNs = [&](qint64 period) {
        return m_streamStartNs + std::llround(static_cast<double>(period) * periodNs);
    };
    const qint64 now = m_clock.nsecsElapsed();
    if (dueNs(m_streamPeriod + 1) <= now) {
        // One frame for the period now running: those that passed while this process was held
        // are skipped, as a device on its own clock never sends two frames in one period.
        while (dueNs(m_streamPeriod + 1) <= now)
            ++m_streamPeriod;
        enqueue(m_protocol.streamFrame(), m_clock.elapsed(), true);
    }
    // The send may have taken until the next period began; the wait is never negative.
    const qint64 waitNs = std::max<qint64>(0, dueNs(m_streamPeriod + 1) - m_clock.nsecsElapsed());
    // Rounded up to whole milliseconds, so the timer isn't set to end before the period begins:
    // 33333334 ns gives 34 ms.
    m_streamTimer.start(static_cast<int>((waitNs + 999'999) / 1'000'000));
}

void BalanceSession::enqueue(const QByteArray& bytes, qint64 dueMs, bool streamed) {
    m_queue.push_back({dueMs, bytes, streamed});
    if (!m_sendTimer.isActive())
        sendDue();
}

void BalanceSession::sendDue() {
    // Stops at the first item not yet due, even when a later one is: a frame due at 210 ms waits
    // behind a reply due at 250 ms.
    while (!m_queue.empty() && m_queue.front().dueMs <= m_clock.elapsed()) {
        const Pending sent = std::move(m_queue.front());
        m_queue.pop_front();
        m_write(sent.bytes);
        if (sent.streamed && m_streamed)
            m_streamed();
    }
    if (!m_queue.empty())
        m_sendTimer.start(
            static_cast<int>(std::max<qint64>(0, m_queue.front().dueMs - m_clock.elapsed())));
}

} // namespace balance_sim
