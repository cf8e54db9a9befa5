#pragma once
#include "tools/balance-sim/balance_protocol.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>

namespace balance_sim {

struct SessionTiming {
    int replyDelayMs = 0;
    double framesPerSecond = 10.0;
};

// One connected line: feeds received bytes to the protocol and writes its replies after the
// reply delay, and the frames of continuous transmission at their rate, all in order.
class BalanceSession : public QObject {
public:
    using Writer = std::function<void(const QByteArray&)>;
    // Runs right after each frame of continuous transmission is written.
    using StreamedObserver = std::function<void()>;

    BalanceSession(const BalanceSettings& settings, const SessionTiming& timing, Writer write,
                   QObject* parent = nullptr, StreamedObserver streamed = {});

    void receive(const QByteArray& bytes);
    BalanceProtocol& protocol() { return m_protocol; }

private:
    struct Pending {
        qint64 dueMs;
        QByteArray bytes;
        bool streamed;
    };

    void enqueue(const QByteArray& bytes, qint64 dueMs, bool streamed = false);
    void sendDue();
    void followStreaming();
    // Queues a frame of the stream when a period has begun since the last and waits for the next.
    void streamDue();

    BalanceProtocol m_protocol;
    SessionTiming m_timing;
    Writer m_write;
    StreamedObserver m_streamed;
    QElapsedTimer m_clock;
    // Everything goes out in the order it was queued, each item no earlier than its due time,
    // so a frame of the stream never overtakes the delayed acknowledgement of "C1".
    std::deque<Pending> m_queue;
    QTimer m_sendTimer;
    QTimer m_streamTimer;
    // The stream's period n starts n periods after the stream did, by the clock; the last period
    // that had its frame. A late wake-up sends one frame and skips the periods it missed.
    qint64 m_streamStartNs = 0;
    qint64 m_streamPeriod = 0;
};

} // namespace balance_sim
