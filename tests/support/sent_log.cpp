/*
 * Reads the times at which frames were sent and works out from them what a receiver could have
 * seen.
 */
#include "tests/support/sent_log.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace test {

qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::vector<qint64> sentTimes(const QString& log) {
    QFile file(log);
    std::vector<qint64> times;
    if (!file.open(QIODevice::ReadOnly))
        return times;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty())
            times.push_back(line.toLongLong());
    return times;
}

int periodsSkipped(const std::vector<qint64>& sent, qint64 periodNs) {
    if (sent.empty())
        return 0;
    // Rounding absorbs jitter. With a 100 ms period, four frames spanning 498 ms give 5 periods,
    // so 6 frames were due and 2 were skipped.
    const auto periods = static_cast<qint64>(
        std::llround(static_cast<double>(sent.back() - sent.front()) / periodNs));
    return static_cast<int>(std::max<qint64>(0, periods + 1 - static_cast<qint64>(sent.size())));
}

std::vector<qint64> earliestOneATick(const std::vector<qint64>& sent, qint64 heldFrom,
                                     qint64 heldUntil) {
    constexpr qint64 kTickNs = 10'000'000;
    std::vector<qint64> earliest;
    qint64 previous = 0;
    for (const qint64 at : sent) {
        const bool held = at >= heldFrom && at < heldUntil;
        // Frames at 100, 101 and 102 ms come out at 100, 110 and 120 ms. After a hold, the next
        // frame is due no sooner than one tick past its end.
        previous = held ? heldUntil : std::max(at, previous + kTickNs);
        earliest.push_back(previous);
    }
    return earliest;
}

} // namespace test
