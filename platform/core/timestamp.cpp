#include "platform/core/timestamp.h"

#include "platform/core/runtime_error.h"

#include <cmath>

namespace rt {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
// 1 January 100 and 31 December 9999, in days from the epoch.
constexpr long long kFirstDay = -657434;
constexpr long long kLastDay = 2958465;
} // namespace

double ToTimeStamp(const QDateTime& dateTime) {
    const double days = static_cast<double>(kEpoch.daysTo(dateTime.date()));
    const double fraction = dateTime.time().msecsSinceStartOfDay() / kMsPerDay;
    // Before the epoch the fraction counts away from zero, as the stored form has it.
    return days >= 0 ? days + fraction : days - fraction;
}

DateAndTime DateAndTimeOf(double timeStamp) {
    // Written so that NaN fails too; inside these bounds the whole days fit any integer.
    if (!(timeStamp > kFirstDay - 1 && timeStamp < kLastDay + 1))
        raise(kOverflow);
    const double wholeDays = std::trunc(timeStamp);
    long long days = static_cast<long long>(wholeDays);
    long long ms = std::llround(std::fabs(timeStamp - wholeDays) * kMsPerDay);
    if (ms >= static_cast<long long>(kMsPerDay)) {
        ms -= static_cast<long long>(kMsPerDay);
        days += timeStamp < 0 ? -1 : 1;
    }
    if (days < kFirstDay || days > kLastDay)
        raise(kOverflow);
    return {kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms))};
}

QDateTime FromTimeStamp(double timeStamp) {
    const DateAndTime parts = DateAndTimeOf(timeStamp);
    return QDateTime(parts.date, parts.time);
}

} // namespace rt
