/*
 * Converts between date times and day counts, where day 0 is 30 December 1899 and the fraction is
 * the time of day. The tests cover both directions, the order of stamps, the precision of a
 * millisecond and the limits of the date range. One table type serves the conversion tests; in the
 * range test an invalid date time marks an expected overflow.
 */
#include "platform/core/timestamp.h"

#include "platform/core/runtime_error.h"
#include "tests/support/runtime_error_number.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Case {
    QDateTime dateTime;
    double timeStamp;
};

TEST(TimeStamp, ConvertsBothWaysAsDaysSinceTheEpochWithTheTimeAsFraction) {
    // The fraction counts forward from midnight even before day 0: -1.25 is day -1, 29 December,
    // plus a quarter of a day, so 6:00. For 2024, 18:00 is 18 / 24 = 0.75.
    const std::vector<Case> cases = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1899, 12, 31), QTime(12, 0)), 1.5},
        {QDateTime(QDate(1900, 1, 1), QTime(6, 0)), 2.25},
        {QDateTime(QDate(2024, 2, 29), QTime(18, 0)), 45351.75},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(rt::ToTimeStamp(c.dateTime), c.timeStamp) << c.timeStamp;
        EXPECT_EQ(rt::FromTimeStamp(c.timeStamp), c.dateTime) << c.timeStamp;
    }
}

TEST(TimeStamp, LaterTimesGiveLargerStamps) {
    const QDateTime morning(QDate(2026, 3, 1), QTime(8, 0, 1));
    const QDateTime evening(QDate(2026, 3, 1), QTime(20, 0, 0));
    const QDateTime nextDay(QDate(2026, 3, 2), QTime(0, 0, 0));
    // Both fall on the same day, so the fraction alone decides; the next comparison crosses
    // midnight, where the fraction drops to 0 and the day goes up by one.
    EXPECT_LT(rt::ToTimeStamp(morning), rt::ToTimeStamp(evening));
    EXPECT_LT(rt::ToTimeStamp(evening), rt::ToTimeStamp(nextDay));
}

TEST(TimeStamp, RoundTripKeepsMilliseconds) {
    // The last millisecond of a day has no exact binary fraction, so cutting instead of rounding
    // on the way back may give 998, and rounding too coarsely would move it to the next day.
    const QDateTime moment(QDate(2026, 12, 17), QTime(23, 59, 59, 999));
    EXPECT_EQ(rt::FromTimeStamp(rt::ToTimeStamp(moment)), moment);
}

// Any double, as a crafted file may hold it, gives a date between 1 January 100 and
// 31 December 9999 or fails with overflow (6); an empty date time stands for the failure.
TEST(TimeStamp, EveryDoubleGivesADateInRangeOrFailsWithOverflow) {
    using limits = std::numeric_limits<double>;
    const QDateTime overflow;
    const QDateTime dayZero(QDate(1899, 12, 30), QTime(0, 0));
    // 2958465.9999999999 is closer to 2958466 than to any other double, so it is already the first
    // day out of range; -657434.99999999999 likewise becomes -657435. By contrast -657434.5 is
    // noon on the first valid day. -0.25 has day part 0 and gives 6:00 on day 0, as 0.25 would.
    const std::vector<Case> cases = {
        {overflow, limits::quiet_NaN()},
        {overflow, -limits::quiet_NaN()},
        {overflow, limits::infinity()},
        {overflow, -limits::infinity()},
        {overflow, limits::max()},
        {overflow, limits::lowest()},
        {overflow, 1e300},
        {overflow, -1e300},
        {overflow, 9.3e18},
        {overflow, -9.3e18},
        {overflow, 9.2e18},
        {overflow, 1e15},
        {overflow, 2958466.0},
        {overflow, 2958465.9999999999},
        {overflow, -657435.0},
        {overflow, -657434.99999999999},
        {dayZero, limits::min()},
        {dayZero, limits::denorm_min()},
        {dayZero, -limits::denorm_min()},
        {dayZero, 1e-300},
        {dayZero, -0.0},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0, 1)), 1.0 / 86400000.0},
        {QDateTime(QDate(1899, 12, 30), QTime(6, 0)), -0.25},
        {QDateTime(QDate(9999, 12, 31), QTime(0, 0)), 2958465.0},
        {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)), 2958465.0 + 86399.0 / 86400.0},
        {QDateTime(QDate(100, 1, 1), QTime(0, 0)), -657434.0},
        {QDateTime(QDate(100, 1, 1), QTime(12, 0)), -657434.5},
    };
    for (const auto& c : cases) {
        // Stays invalid when the conversion throws, which is what the overflow rows expect to
        // find.
        QDateTime converted;
        const int error = test::errorNumberOf([&] { converted = rt::FromTimeStamp(c.timeStamp); });
        EXPECT_EQ(error, c.dateTime.isValid() ? 0 : rt::kOverflow) << c.timeStamp;
        EXPECT_EQ(converted, c.dateTime) << c.timeStamp;
    }
}

} // namespace
