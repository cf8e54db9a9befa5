#pragma once
// Elapsed-time test of the transports' waits, on the millisecond clock that never jumps back.
#include <cstdint>

namespace portlynx {

// True while the time since start (a TickCountMs reading), to the nearest whole millisecond,
// is not above the limit.
bool IsWithinTime(long long start, std::int32_t limitMs);

} // namespace portlynx
