#include "platform/core/currency.h"

#include "platform/core/runtime_error.h"

#include <cmath>

namespace rt {

Currency Currency::fromDouble(double value) {
    // nearbyint rounds in the current mode, which is to nearest with ties to even; 2^63 itself
    // is already outside the range.
    const double units = std::nearbyint(value * 10000.0);
    if (!(units >= -9223372036854775808.0 && units < 9223372036854775808.0))
        raise(kOverflow);
    return Currency(static_cast<std::int64_t>(units));
}

Currency Currency::operator+(Currency other) const {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(m_units, other.m_units, &sum))
        raise(kOverflow);
    return Currency(sum);
}

Currency Currency::operator-(Currency other) const {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(m_units, other.m_units, &difference))
        raise(kOverflow);
    return Currency(difference);
}

} // namespace rt
