/*
 * Compares the time elapsed since start with limitMs, which itself still counts as within.
 */
#include "controls/is_within_time.h"

#include "platform/core/clock.h"

namespace portlynx {

bool IsWithinTime(long long start, std::int32_t limitMs) {
    return rt::TickCountMs() - start <= limitMs;
}

} // namespace portlynx
