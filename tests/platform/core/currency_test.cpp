#include "platform/core/currency.h"

#include "platform/core/runtime_error.h"
#include "tests/support/runtime_error_number.h"

#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <limits>
#include <vector>

namespace {

using test::errorNumberOf;

struct RoundingCase {
    double value;
    std::int64_t tenThousandths;
};

// The number as its shortest decimal text reads is rounded, so a typed half such as 0.00035 is a
// half, and large values convert exactly.
TEST(Currency, RoundsToTheNearestTenThousandthWithHalvesToEven) {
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
        {9007199254740.992, 90071992547409920},
        {922337203685477.0, 9223372036854770000},
        {922337203685477.5, 9223372036854775000},
        {-922337203685477.5, -9223372036854775000},
    };
    for (const RoundingCase& c : cases)
        EXPECT_EQ(rt::Currency::fromDouble(c.value).tenThousandths(), c.tenThousandths)
            << std::setprecision(17) << c.value;
}

TEST(Currency, ConvertsBackToTheNearestDouble) {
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
    EXPECT_EQ((a + h).tenThousandths(), -41);
    EXPECT_EQ((a - h).tenThousandths(), -125);
}

TEST(Currency, ValuesOutsideTheRangeOverflow) {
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
