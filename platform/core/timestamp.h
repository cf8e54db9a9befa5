#pragma once
// Time stamps: days since 30 December 1899 with the time of day as the fraction, the form the
// database stores in its date fields. A time stamp of 0 stands for "not set". A time stamp
// stands for a date from 1 January 100 to 31 December 9999 in local time as it reads, so its
// date and time follow from it by arithmetic alone.
#include <QDateTime>

namespace rt {

double ToTimeStamp(const QDateTime& dateTime);

// The date and the time of day a time stamp stands for, rounded to the millisecond. Any other
// value (too large or small, NaN, infinite) fails with overflow (6).
struct DateAndTime {
    QDate date;
    QTime time;
};
DateAndTime DateAndTimeOf(double timeStamp);
QDateTime FromTimeStamp(double timeStamp);

} // namespace rt
