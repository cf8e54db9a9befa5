#include "platform/core/currency.h"

#include "platform/core/runtime_error.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace rt {

namespace {

using Wide = unsigned __int128;

constexpr int kSignificandBits = 53;
constexpr std::int64_t kUnitsPerOne = 10000;
constexpr int kUnitDecimals = 4;
// Every count below this magnitude is exact as a double.
constexpr std::int64_t kExactInDouble = std::int64_t{1} << kSignificandBits;
// Digits a double always keeps through a decimal text and back.
constexpr int kSafeDigits = 15;
// A magnitude from here on is beyond the range.
constexpr double kBeyondRange = 1e15;

Wide powerOfTen(int exponent) {
    Wide power = 1;
    while (exponent-- > 0)
        power *= 10;
    return power;
}

Wide roundedHalfToEven(Wide whole, Wide rest, Wide half) {
    return whole + ((rest > half || (rest == half && (whole & 1) != 0)) ? 1 : 0);
}

// The magnitude's exact binary value times 10,000, rounded to a whole number.
Wide exactlyScaled(double magnitude) {
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, kSignificandBits));
    // Below the range the significand's last bit is worth 1/8 at most: the shift is never negative.
    const int shift = kSignificandBits - exponent;
    const Wide scaled = Wide{significand} * kUnitsPerOne;
    // The scaled significand stays below 2^67, so a larger shift leaves less than half a unit.
    if (shift > 68)
        return 0;
    const Wide one = Wide{1} << shift;
    return roundedHalfToEven(scaled >> shift, scaled & (one - 1), one >> 1);
}

// A half typed in decimal that no double holds, such as 0.00035, reads back from its 15 significant
// digits, which every double keeps; longer texts carry the binary value's own digits and do not
// count. Gives the rounded half, or nothing when the number is not such a half.
std::optional<Wide> typedHalf(double magnitude) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, magnitude,
                                       std::chars_format::scientific, kSafeDigits - 1);
    double readBack = 0;
    std::from_chars(text, written.ptr, readBack);
    if (readBack != magnitude)
        return std::nullopt;
    // d.dddde±x: the digits as one whole number, and the power of ten of its last digit.
    std::uint64_t digits = 0;
    const char* at = text;
    for (; *at != 'e'; ++at) {
        if (*at != '.')
            digits = digits * 10 + static_cast<std::uint64_t>(*at - '0');
    }
    int exponent = 0;
    std::from_chars(at + (at[1] == '+' ? 2 : 1), written.ptr, exponent);
    const int dropped = kSafeDigits - 1 - exponent - kUnitDecimals;
    if (dropped <= 0 || dropped > kSafeDigits)
        return std::nullopt;
    const Wide divisor = powerOfTen(dropped);
    const Wide rest = digits % divisor;
    if (rest != divisor / 2)
        return std::nullopt;
    return roundedHalfToEven(digits / divisor, rest, divisor / 2);
}

Wide scaledMagnitude(double magnitude) {
    if (magnitude >= kBeyondRange)
        return ~Wide{0};
    if (const std::optional<Wide> half = typedHalf(magnitude))
        return *half;
    return exactlyScaled(magnitude);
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
