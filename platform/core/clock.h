#pragma once
// Clocks: a millisecond clock that never jumps back (for waits and time-outs) and the local
// wall clock (for time stamps and seconds since midnight), which tests can replace.
#include <QDateTime>

#include <functional>

namespace rt {

// Milliseconds on a monotonic clock; only differences mean anything.
long long TickCountMs();

// Replaces the millisecond clock; an empty function puts the real one back.
void setTickClockForTests(std::function<long long()> clock);

// Gives the processor away for about a millisecond, so a pumping wait does not spin hot.
void yieldBriefly();

// The local date and time now.
QDateTime Now();

// Replaces the wall clock; an empty function puts the real one back.
void setWallClockForTests(std::function<QDateTime()> clock);

} // namespace rt

// The local clock in seconds since midnight with a fractional part.
double SecondsSinceMidnight();
