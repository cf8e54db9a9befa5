/*
 * Checks rt::Currency, a signed 64-bit count of ten-thousandths, against fixed tables and against
 * a second computation made on decimal text. For the comparison, converted() runs the class and
 * turns a runtime error into an empty result, while exactly() prints the double, splits the text
 * with scaledText() and rounds it by hand with rounded(). Both yield an optional count, so values
 * and overflows are compared alike. Further tests cover the way back to double, sums and
 * differences, and the limits of the range.
 */
#include "platform/core/currency.h"

#include "platform/core/runtime_error.h"
#include "tests/support/runtime_error_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using test::errorNumberOf;

struct RoundingCase {
    double value;
    std::int64_t tenThousandths;
};

// The number's exact binary value is rounded; a typed half that no double holds (0.00035) reads
// through its 15 significant digits, never through the 16 or 17 of its shortest text.
TEST(Currency, RoundsToTheNearestTenThousandthWithHalvesToEven) {
    // 0.03125 is 312.5 ten-thousandths exactly and goes to the even 312, while 0.09375 is 937.5
    // and goes to 938. 0.00035 is treated as the typed half 3.5 and gives 4.
    const std::vector<RoundingCase> cases = {
        {0, 0},
        {-0.0, 0},
        {5e-324, 0},
        {-0.0166666666666667, -167},
        {-0.00833333333333333, -83},
        {0.00005, 0},
        {0.00035, 4},
        {0.00045, 4},
        {-0.00025, -2},
        {1.23456, 12346},
        {0.03125, 312},
        {0.09375, 938},
        {-0.03125, -312},
        {-0.09375, -938},
        {924353110794.8129, 9243531107948129},
        {1000000000000.0001, 10000000000000001},
        {9007199254740.992, 90071992547409922},
        {652190891266639.375, 6521908912666393750},
        {403129672949.94855, 4031296729499485},
        {84998811266.66525, 849988112666653},
        {8341276883.87515, 83412768838752},
        {922337203685477.0, 9223372036854770000},
        {922337203685477.5, 9223372036854775000},
        {-922337203685477.5, -9223372036854775000},
    };
    for (const RoundingCase& c : cases)
        EXPECT_EQ(rt::Currency::fromDouble(c.value).tenThousandths(), c.tenThousandths)
            << std::setprecision(17) << c.value;
}

// The conversion as a count, or nothing when it overflows.
std::optional<std::int64_t> converted(double value) {
    std::optional<std::int64_t> units;
    // errorNumberOf gives 0 when the call raises nothing, and units is set in that case. Every
    // other number becomes an empty result, whichever error it was.
    if (errorNumberOf([&] { units = rt::Currency::fromDouble(value).tenThousandths(); }) != 0)
        return std::nullopt;
    return units;
}

// A non-negative decimal text split at the fourth decimal place: the count of ten-thousandths and
// the digits after it.
struct ScaledText {
    std::string units;
    std::string rest;
};

// "12.34567" gives units "123456" and rest "7". Text without a point works too: "5" gives "50000"
// and an empty rest.
ScaledText scaledText(const std::string& fixed) {
    const std::size_t point = fixed.find('.');
    std::string fraction = point == std::string::npos ? "" : fixed.substr(point + 1);
    // Short fractions are padded to four places, so that joining them to the whole part multiplies
    // by exactly 10000.
    fraction.resize(std::max<std::size_t>(fraction.size(), 4), '0');
    return {fixed.substr(0, point) + fraction.substr(0, 4), fraction.substr(4)};
}

// True when the rest is a 5 followed by nothing but zeros: "5" and "5000" are halves, "5001" is
// not.
bool isHalf(const ScaledText& text) {
    return !text.rest.empty() && text.rest[0] == '5' &&
           text.rest.find_first_not_of('0', 1) == std::string::npos;
}

// Rounds by hand, halves to even, in 128 bits; nothing beyond the range.
std::optional<std::int64_t> rounded(const ScaledText& text, bool negative) {
    __int128 units = 0;
    for (const char digit : text.units) {
        units = units * 10 + (digit - '0');
        // Stopping at 2^64, already past the 64-bit range, keeps the 128-bit sum from overflowing
        // on texts of several hundred digits.
        if (units > (__int128{1} << 64))
            return std::nullopt;
    }
    // Comparing digit strings orders them like fractions: "49" is below "5" and "51" above. "50"
    // also sorts above "5" because it is longer, hence the exclusion of halves.
    const bool above = !text.rest.empty() && text.rest > "5" && !isHalf(text);
    if (above || (isHalf(text) && units % 2 == 1))
        ++units;
    // The sign is applied after rounding, so both signs round alike, and before the range check,
    // because the negative range reaches one unit further.
    if (negative)
        units = -units;
    if (units > INT64_MAX || units < INT64_MIN)
        return std::nullopt;
    return static_cast<std::int64_t>(units);
}

// d.ddde±x as a plain decimal text.
std::string fixedFromScientific(const std::string& scientific) {
    // The point at index 1 is dropped and the exponent gives its new place. For
    // "3.50000000000000e-04" before is -3, so three zeros go in front of the digits:
    // "0.000350000000000000".
    const std::size_t e = scientific.find('e');
    const std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
    const int before = std::atoi(scientific.c_str() + e + 1) + 1;
    if (before <= 0)
        return "0." + std::string(-before, '0') + digits;
    // With a large exponent the point lies behind the last digit: 1e15 has 15 digits here and
    // before is 16, so one zero is added.
    if (before >= static_cast<int>(digits.size()))
        return digits + std::string(before - digits.size(), '0');
    return digits.substr(0, before) + "." + digits.substr(before);
}

// The expected conversion, computed on decimal texts: the binary value printed in full, or the
// 15-significant-digit text when that reads back as the same double and is a half.
std::optional<std::int64_t> exactly(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    // The text helpers expect no minus sign, so the sign is handed to rounded() separately.
    const double magnitude = std::fabs(value);
    char text[1200];
    std::snprintf(text, sizeof text, "%.14e", magnitude);
    const ScaledText typed = scaledText(fixedFromScientific(text));
    // For 0.00035 the 15-digit text reads back as the same double and leaves the rest "5000...",
    // so 3.5 is rounded to 4. The text of 0.00005000000000000001 reads back as a different double,
    // so its full binary value decides and gives 1.
    if (std::strtod(text, nullptr) == magnitude && isHalf(typed))
        return rounded(typed, std::signbit(value));
    // No double needs more than 1074 decimals, so 1100 print the exact value. Texts of huge values
    // are cut off by the buffer, but their whole part remains and already exceeds the range.
    std::snprintf(text, sizeof text, "%.1100f", magnitude);
    return rounded(scaledText(text), std::signbit(value));
}

TEST(Currency, EdgeValuesAgreeWithAnExactComputation) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Doubles near the limit lie 0.125 apart. 922337203685477.5 still fits below
    // 922337203685477.5807, while the next one, ending in .625, overflows.
    const std::vector<double> values = {
        9.2e14,
        -9.2e14,
        922337203685477.5,
        -922337203685477.5,
        std::nextafter(922337203685477.5, kInfinity),
        std::nextafter(-922337203685477.5, -kInfinity),
        922337203685477.25,
        652190891266639.375,
        -652190891266639.375,
        562949953421311.875,
        4503599627370.4961,
        900719925474.09921,
        123456789012.34567,
        1e15,
        1e300,
        0.03125,
        -0.09375,
        0.00015,
        -0.00035,
        1.00005,
        0.00005000000000000001,
        0.0000499999999999999,
        5e-324,
        std::numeric_limits<double>::min(),
        0.0,
        -0.0,
        std::numeric_limits<double>::quiet_NaN(),
        kInfinity,
        -kInfinity,
    };
    for (const double value : values)
        EXPECT_EQ(converted(value), exactly(value)) << std::setprecision(17) << value;
}

// Random doubles over the whole range, and typed decimals next to a half, with a fixed seed.
TEST(Currency, ValuesAcrossTheRangeAgreeWithAnExactComputation) {
    std::mt19937_64 random(20240611);
    // The exponents reach up to 15, beyond the limit near 9.22e14, so the sample contains
    // overflowing values as well.
    std::uniform_real_distribution<double> exponent(-6, 15);
    std::uniform_int_distribution<std::int64_t> count(0, 99999999999999);
    std::uniform_int_distribution<int> digits(0, 14);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        values.push_back(std::pow(10.0, exponent(random)));
        const std::int64_t whole =
            count(random) % static_cast<std::int64_t>(std::pow(10, digits(random)));
        // Appending 5e-5 to the digits makes a typed half: 123 becomes "1235e-5", which is 0.01235
        // or 123.5 ten-thousandths.
        values.push_back(-std::strtod((std::to_string(whole) + "5e-5").c_str(), nullptr));
    }
    int mismatches = 0;
    for (const double value : values) {
        // Every mismatch is counted, but no more than the first five are printed, to keep the
        // output short if the rounding breaks.
        if (converted(value) != exactly(value) && ++mismatches <= 5)
            ADD_FAILURE() << std::setprecision(17) << value;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Currency, ConvertsBackToTheNearestDouble) {
    // Counts above 2^53 do not all fit a double. Converting such a count first and dividing it
    // afterwards can round twice and miss the nearest double.
    const std::vector<std::pair<std::int64_t, double>> cases = {
        {-83, -0.0083},
        {-125, -0.0125},
        {9223372036854770000, 922337203685477.0},
        {5258986265376043509, 525898626537604.4},
        {-5258986265376043509, -525898626537604.4},
        {591064915700530116, 59106491570053.01},
        {INT64_MAX, 922337203685477.5807},
        {INT64_MIN, -922337203685477.5808},
    };
    for (const auto& [units, value] : cases)
        EXPECT_EQ(rt::Currency::fromTenThousandths(units).toDouble(), value) << units;
}

TEST(Currency, SumsAndDifferencesAreExact) {
    const rt::Currency a = rt::Currency::fromDouble(-0.0083);
    const rt::Currency h = rt::Currency::fromDouble(0.0042);
    // The operands are -83 and 42 ten-thousandths, so the results are -41 and -125 with no binary
    // fraction involved.
    EXPECT_EQ((a + h).tenThousandths(), -41);
    EXPECT_EQ((a - h).tenThousandths(), -125);
}

TEST(Currency, ValuesOutsideTheRangeOverflow) {
    // The calls are wrapped in functions so that each one runs, and fails, inside errorNumberOf.
    // 922337203685477.625 would need 9223372036854776250 units, above the limit of
    // 9223372036854775807.
    const std::vector<std::function<void()>> calls = {
        [] { rt::Currency::fromDouble(1e15); },
        [] { rt::Currency::fromDouble(-1e15); },
        [] { rt::Currency::fromDouble(922337203685477.625); },
        [] { rt::Currency::fromDouble(-922337203685477.625); },
        [] { rt::Currency::fromDouble(1e300); },
        [] { rt::Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()); },
        [] { rt::Currency::fromDouble(std::numeric_limits<double>::infinity()); },
        [] { rt::Currency::fromDouble(-std::numeric_limits<double>::infinity()); },
        [] { (void)(rt::Currency::fromTenThousandths(INT64_MAX) + rt::Currency::fromDouble(1)); },
        [] { (void)(rt::Currency::fromTenThousandths(INT64_MIN) - rt::Currency::fromDouble(1)); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(errorNumberOf(calls[i]), rt::kOverflow) << i;
    EXPECT_EQ(rt::Currency::fromDouble(-922337203685477.0).toDouble(), -922337203685477.0);
}

} // namespace
