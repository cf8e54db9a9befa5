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
constexpr int kUnitDecimals = 4;
// Every count below this magnitude is exact as a double.
constexpr std::int64_t kExactInDouble = std::int64_t{1} << kSignificandBits;
// The most decimal digits of a double's shortest text, and a power of ten that leaves any of
// them far beyond the range.
constexpr int kMostDigits = 17;
constexpr int kBeyondRange = 22;

Wide powerOfTen(int exponent) {
    Wide power = 1;
    while (exponent-- > 0)
        power *= 10;
    return power;
}

// The magnitude times 10,000 rounded to a whole number, halves to even, from the shortest
// decimal text that reads back as the same double: the number as it was typed or shown, so
// 0.00035 is a half, exactly, at any size.
Wide scaledMagnitude(double magnitude) {
    char text[32];
    const auto written =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
    // d.ddde±x: the digits as one whole number, and the power of ten of its last digit.
    std::uint64_t digits = 0;
    int count = 0;
    const char* at = text;
    for (; *at != 'e'; ++at) {
        if (*at != '.') {
            digits = digits * 10 + static_cast<std::uint64_t>(*at - '0');
            ++count;
        }
    }
    int exponent = 0;
    std::from_chars(at + (at[1] == '+' ? 2 : 1), written.ptr, exponent);
    const int scale = exponent - (count - 1) + kUnitDecimals;
    if (scale >= 0)
        return scale > kBeyondRange ? ~Wide{0} : Wide{digits} * powerOfTen(scale);
    const int dropped = -scale;
    // Everything dropped lies below half a unit.
    if (dropped > kMostDigits)
        return 0;
    const Wide divisor = powerOfTen(dropped);
    const Wide whole = digits / divisor;
    const Wide rest = digits % divisor;
    const Wide half = divisor / 2;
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
