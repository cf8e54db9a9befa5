#include "platform/core/timestamp.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    QDateTime dateTime;
    double timeStamp;
};

TEST(TimeStamp, ConvertsBothWaysAsDaysSinceTheEpochWithTheTimeAsFraction) {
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
    EXPECT_LT(rt::ToTimeStamp(morning), rt::ToTimeStamp(evening));
    EXPECT_LT(rt::ToTimeStamp(evening), rt::ToTimeStamp(nextDay));
}

TEST(TimeStamp, RoundTripKeepsMilliseconds) {
    const QDateTime moment(QDate(2026, 12, 17), QTime(23, 59, 59, 999));
    EXPECT_EQ(rt::FromTimeStamp(rt::ToTimeStamp(moment)), moment);
}

} // namespace
