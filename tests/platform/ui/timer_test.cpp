/*
 * Checks when the timer fires by running the event loop for a while and counting Elapsed, and
 * which intervals it refuses.
 */
#include "platform/ui/timer.h"

#include "platform/core/runtime_error.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

namespace {

TEST(Timer, AnIntervalOfZeroNeverFiresEvenWhenEnabled) {
    ui::Timer timer;
    int fired = 0;
    QObject::connect(&timer, &ui::Timer::Elapsed, [&] { ++fired; });
    timer.setInterval(0);
    timer.setEnabled(true);
    test::pumpFor(100);
    EXPECT_EQ(fired, 0);
}

TEST(Timer, AHandlerThatDisablesItsTimerMakesItFireOnceAndReEnablingStartsItAgain) {
    ui::Timer timer;
    // Disabled before it gets an interval, so the first wait shows that setInterval() alone starts
    // nothing.
    timer.setEnabled(false);
    int fired = 0;
    QObject::connect(&timer, &ui::Timer::Elapsed, [&] {
        ++fired;
        timer.setEnabled(false);
    });
    timer.setInterval(10);
    test::pumpFor(60);
    EXPECT_EQ(fired, 0) << "setting the interval does not enable it";
    timer.setEnabled(true);
    ASSERT_TRUE(test::waitUntil([&] { return fired == 1; }));
    // Six more intervals of 10 ms pass here, time enough for an unwanted second shot.
    test::pumpFor(60);
    EXPECT_EQ(fired, 1);
    timer.setEnabled(true);
    ASSERT_TRUE(test::waitUntil([&] { return fired == 2; }));
}

TEST(Timer, EnablingARunningTimerKeepsItsCountdown) {
    ui::Timer timer;
    int fired = 0;
    // The handler stops the timer, so no second shot can slip in before the condition sees a count
    // of exactly 1.
    QObject::connect(&timer, &ui::Timer::Elapsed, [&] {
        ++fired;
        timer.setEnabled(false);
    });
    timer.setInterval(100);
    // Enabled again and again, far more often than its interval: it still fires.
    EXPECT_TRUE(test::waitUntil([&] {
        // If enabling restarted the countdown, each poll would put off the 100 ms and the wait
        // would fail.
        timer.setEnabled(true);
        return fired == 1;
    }));
}

TEST(Timer, AnIntervalOutsideTheRangeIsRefused) {
    ui::Timer timer;
    EXPECT_THROW(timer.setInterval(-1), rt::RuntimeError);
    // 65536 is one more than 16 bits can hold.
    EXPECT_THROW(timer.setInterval(65536), rt::RuntimeError);
}

} // namespace
