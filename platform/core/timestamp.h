#pragma once
// Time stamps: days since 30 December 1899 with the time of day as the fraction, the form the
// database stores in its date fields. A time stamp of 0 stands for "not set".
#include <QDateTime>

namespace rt {

double ToTimeStamp(const QDateTime& dateTime);
QDateTime FromTimeStamp(double timeStamp);

} // namespace rt
