#include "platform/core/clock.h"

#include <QElapsedTimer>
#include <QThread>

namespace rt {

namespace {
std::function<QDateTime()>& wallClock() {
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

long long TickCountMs() {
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

} // namespace rt

double SecondsSinceMidnight() {
    const QTime time = rt::Now().time();
    return time.msecsSinceStartOfDay() / 1000.0;
}
