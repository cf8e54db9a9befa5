/*
 * Reads the time through two replaceable functions, falling back to the real clocks while these
 * are empty. The replacements live in function-local statics, so they are ready on first use
 * whatever the order of static initialisation.
 */
#include "platform/core/clock.h"

#include <QElapsedTimer>
#include <QThread>

namespace rt {

namespace {
std::function<QDateTime()>& wallClock() {
    static std::function<QDateTime()> clock;
    return clock;
}
std::function<long long()>& tickClock() {
    static std::function<long long()> clock;
    return clock;
}
} // namespace

long long TickCountMs() {
    if (const auto& clock = tickClock())
        return clock();
    // Starts at the first call that gets here, so the count begins near 0.
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

void yieldBriefly() { QThread::usleep(1000); }

QDateTime Now() {
    const auto& clock = wallClock();
    return clock ? clock() : QDateTime::currentDateTime();
}

void setWallClockForTests(std::function<QDateTime()> clock) { wallClock() = std::move(clock); }

void setTickClockForTests(std::function<long long()> clock) { tickClock() = std::move(clock); }

} // namespace rt

double SecondsSinceMidnight() {
    // Goes through Now, so a replaced wall clock applies here too.
    const QTime time = rt::Now().time();
    return time.msecsSinceStartOfDay() / 1000.0;
}
