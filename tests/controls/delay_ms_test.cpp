/*
 * Checks that a delay lasts at least the requested time while the thread's timers keep firing, and
 * that a delay of zero still gives events already due one turn.
 */
#include "controls/delay_ms.h"

#include "platform/core/clock.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(DelayMs, WaitsTheTimeWhileTimersKeepFiring) {
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    const long long start = rt::TickCountMs();
    portlynx::DelayMs(150);
    EXPECT_GE(rt::TickCountMs() - start, 150);
    EXPECT_GT(ticks, 0);
}

TEST(DelayMs, ZeroOrLessStillDispatchesOnce) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    portlynx::DelayMs(0);
    EXPECT_TRUE(ran);
}

} // namespace
