#include "platform/core/timestamp.h"

#include <cmath>

namespace rt {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
} // namespace

double ToTimeStamp(const QDateTime& dateTime) {
    const double days = static_cast<double>(kEpoch.daysTo(dateTime.date()));
    const double fraction = dateTime.time().msecsSinceStartOfDay() / kMsPerDay;
    // Before the epoch the fraction counts away from zero, as the stored form has it.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime FromTimeStamp(double timeStamp) {
    const double wholeDays = std::trunc(timeStamp);
    const double fraction = std::fabs(timeStamp - wholeDays);
    long long ms = std::llround(fraction * kMsPerDay);
    long long days = static_cast<long long>(wholeDays);
    if (ms >= static_cast<long long>(kMsPerDay)) {
        ms -= static_cast<long long>(kMsPerDay);
        days += timeStamp < 0 ? -1 : 1;
    }
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

} // namespace rt
