/*
 * Checks rounding to 15 significant digits, and the overflow error for magnitudes too large and
 * for infinity.
 */
#include "platform/core/decimal.h"

#include "platform/core/runtime_error.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct RoundCase {
    double value;
    double rounded;
};

TEST(Decimal, KeepsFifteenSignificantDigits) {
    // 1e-30 becomes zero although it has a single significant digit, so very small values are cut
    // off too. The comparison treats -0.0 and 0.0 as equal, so it does not fix the sign of a zero.
    const std::vector<RoundCase> cases = {
        {1.0 / 60, 0.0166666666666667},
        {-1.0 / 120, -0.00833333333333333},
        {0.1 + 0.2, 0.3},
        {28.75, 28.75},
        {123456789.123456789, 123456789.123457},
        {-0.0, 0.0},
        {1e-30, 0.0},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(rt::RoundTo15Digits(c.value), c.rounded) << c.value;
}

TEST(Decimal, MagnitudesBeyondTheDecimalOverflow) {
    for (const double value : {1e29, -1e29, std::numeric_limits<double>::infinity()}) {
        try {
            rt::RoundTo15Digits(value);
            ADD_FAILURE() << value;
        } catch (const rt::RuntimeError& error) {
            EXPECT_EQ(error.number(), rt::kOverflow) << value;
        }
    }
}

} // namespace
