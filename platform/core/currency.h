#pragma once
// The run time's fixed-point number: a signed 64-bit count of ten-thousandths (four decimal
// places). Conversions from a double round its exact binary value to the nearest ten-thousandth,
// halves to even; a half typed in decimal that no double holds (0.00035) is read through its 15
// significant digits and is a half too. Every conversion, sum and difference outside the range
// raises overflow (6).
#include <cstdint>

namespace rt {

class Currency {
public:
    constexpr Currency() = default;
    // Rounds to the nearest ten-thousandth, halves to even; raises overflow outside the range.
    static Currency fromDouble(double value);
    static constexpr Currency fromTenThousandths(std::int64_t units) { return Currency(units); }

    constexpr std::int64_t tenThousandths() const { return m_units; }
    // The double nearest to the count divided by 10,000 (one rounding).
    double toDouble() const;

    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    constexpr bool operator==(const Currency&) const = default;

private:
    constexpr explicit Currency(std::int64_t units) : m_units(units) {}

    std::int64_t m_units = 0;
};

} // namespace rt
