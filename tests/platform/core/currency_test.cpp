#include "platform/core/currency.h"

#include "platform/core/runtime_error.h"
#include "tests/support/runtime_error_number.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using test::errorNumberOf;

struct RoundingCase {
    double value;
    std::int64_t tenThousandths;
};

TEST(Currency, RoundsToTheNearestTenThousandthWithHalvesToEven) {
    const std::vector<RoundingCase> cases = {
        {-0.0166666666666667, -167},
        {-0.00833333333333333, -83},
        {0.00005, 0},
        {0.00035, 4},
        {0.00045, 4},
        {-0.00025, -2},
        {1.23456, 12346},
        {0, 0},
    };
    for (const RoundingCase& c : cases)
        EXPECT_EQ(rt::Currency::fromDouble(c.value).tenThousandths(), c.tenThousandths) << c.value;
}

TEST(Currency, ConvertsBackByExactDivision) {
    EXPECT_EQ(rt::Currency::fromDouble(-0.0083).toDouble(), -0.0083);
    EXPECT_EQ(rt::Currency::fromTenThousandths(-125).toDouble(), -0.0125);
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
        [] { rt::Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()); },
        [] { (void)(rt::Currency::fromTenThousandths(INT64_MAX) + rt::Currency::fromDouble(1)); },
        [] { (void)(rt::Currency::fromTenThousandths(INT64_MIN) - rt::Currency::fromDouble(1)); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(errorNumberOf(calls[i]), rt::kOverflow) << i;
    EXPECT_EQ(rt::Currency::fromDouble(-922337203685477.0).toDouble(), -922337203685477.0);
}

} // namespace
