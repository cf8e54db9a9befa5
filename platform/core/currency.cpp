#include "platform/core/currency.h"

#include "platform/core/runtime_error.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace rt {

namespace {

using Wide = unsigned __int128;

constexpr int kSignificandBits = 53;
constexpr std::int64_t kUnitsPerOne = 10000;
// Every count below this magnitude is exact as a double.
constexpr std::int64_t kExactInDouble = std::int64_t{1} << kSignificandBits;

// The magnitude times 10,000 rounded to a whole number, halves to even, from the exact binary
// value: magnitude = significand * 2^shift with a whole significand below 2^53.
Wide scaledMagnitude(double magnitude) {
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, kSignificandBits));
    const int shift = exponent - kSignificandBits;
    const Wide scaled = Wide{significand} * kUnitsPerOne; // below 2^67
    if (shift >= 0) {
        // Beyond this shift the value is far outside the range (and would not fit in 128 bits).
        if (shift > 60)
            return ~Wide{0};
        return scaled << shift;
    }
    const int dropped = -shift;
    // Everything dropped lies below half a unit.
    if (dropped > 67)
        return 0;
    const Wide whole = scaled >> dropped;
    const Wide rest = scaled - (whole << dropped);
    const Wide half = Wide{1} << (dropped - 1);
    return whole + ((rest > half || (rest == half && (whole & 1) != 0)) ? 1 : 0);
}

} // namespace

Currency Currency::fromDouble(double value) {
    if (!std::isfinite(value))
        raise(kOverflow);
    const bool negative = std::signbit(value);
    const Wide units = scaledMagnitude(std::fabs(value));
    const Wide largest = (Wide{1} << 63) - (negative ? 0 : 1);
    if (units > largest)
        raise(kOverflow);
    const auto magnitude = static_cast<std::uint64_t>(units);
    return Currency(static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude));
}

double Currency::toDouble() const {
    // A count that a double holds exactly needs one division, which rounds once; a larger one
    // is read back from its exact decimal text, which rounds once too.
    if (m_units > -kExactInDouble && m_units < kExactInDouble)
        return static_cast<double>(m_units) / static_cast<double>(kUnitsPerOne);
    const std::uint64_t magnitude =
        m_units < 0 ? 0 - static_cast<std::uint64_t>(m_units) : static_cast<std::uint64_t>(m_units);
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%s%llu.%04llu", m_units < 0 ? "-" : "",
                                     static_cast<unsigned long long>(magnitude / kUnitsPerOne),
                                     static_cast<unsigned long long>(magnitude % kUnitsPerOne));
    double result = 0;
    std::from_chars(text, text + length, result);
    return result;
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
