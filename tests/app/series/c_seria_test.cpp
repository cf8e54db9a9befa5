/*
 * Checks how a series builds its statistics as items are appended, and how it tells its sinks
 * about them. PomiarAdd links the new item to its predecessor, updates the sums, extremes and
 * deviation of the rates, and only then notifies the advised sinks. Failures fall into two kinds:
 * one from the input leaves the series unchanged, while one from a sink comes after the item is
 * in. The expected figures are small enough to work out by hand from value steps over seconds.
 */
#include "app/series/c_seria.h"

#include "platform/core/runtime_error.h"
#include "platform/core/user_locale.h"
#include "tests/support/runtime_error_number.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class cSeriaTest : public ::testing::Test {
protected:
    void SetUp() override { rt::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { rt::resetUserLocale(); }
    cSeria seria;
};

using test::errorNumberOf;

// Fifteen significant digits, as the figures are given.
std::string digits15(double value) {
    return QString::number(value, 'g', 15).toStdString();
}

TEST_F(cSeriaTest, TheFirstItemHasNoStepsAndLeavesTheStatisticsAtZero) {
    const cPomiar& first = seria.PomiarAdd(12.5, "10:00:00");
    EXPECT_EQ(first.Key(), "1");
    EXPECT_EQ(first.ParentPomiar(), nullptr);
    EXPECT_EQ(first.DiffTime(), 0);
    EXPECT_EQ(first.DiffValue(), 0);
    EXPECT_EQ(first.IncrementRatio(), 0);
    EXPECT_EQ(first.SumValues(), 12.5);
    EXPECT_EQ(first.SumTimes(), 0);
    EXPECT_EQ(first.ValuesAverage(), 12.5);
    EXPECT_EQ(first.CurrStdDev(), rt::Currency());
    EXPECT_TRUE(first.InStdDev());
    EXPECT_EQ(seria.RationsStdDev(), 0);
    EXPECT_EQ(seria.RatioMin(), rt::Currency());
    EXPECT_EQ(seria.RatioMax(), rt::Currency());
    EXPECT_EQ(seria.ValueMax(), 12.5);
    EXPECT_EQ(seria.Count(), 1);
}

TEST_F(cSeriaTest, ThreeValuesThirtySecondsApartGiveTheirRatesSumsAndBand) {
    seria.PomiarAdd(10, "12:00:00");
    seria.PomiarAdd(9.5, "12:00:30");
    // The first item counts with rate 0, so the rates are 0 and -1/60. Their sample deviation,
    // dividing by n - 1, is (1/60) / sqrt(2) = 0.011785.
    EXPECT_EQ(digits15(seria.RationsStdDev()), "0.0117851130197758");
    EXPECT_EQ(seria.RationsAverange().tenThousandths(), -83);
    const cPomiar& third = seria.PomiarAdd(9.25, "12:01:00");

    std::vector<double> rates;
    std::vector<bool> inBand;
    for (const auto& item : seria.PomiarEnum()) {
        rates.push_back(item->IncrementRatio());
        inBand.push_back(item->InStdDev());
    }
    EXPECT_EQ(rates, (std::vector<double>{0, -0.0166666666666667, -0.00833333333333333}));
    // The average rate is -0.0083. The rates 0 and -0.0167 each lie 0.0083 away from it, while the
    // third sits on it. A lone first item is in the band, so later adds change the flags of items
    // already in the series.
    EXPECT_EQ(inBand, (std::vector<bool>{false, false, true}));
    // -1/60 - 1/120 = -0.025, held as -250 ten-thousandths; over three items that averages
    // -0.00833, or -83.
    EXPECT_EQ(seria.RationsSum().tenThousandths(), -250);
    EXPECT_EQ(seria.RationsAverange().tenThousandths(), -83);
    EXPECT_EQ(seria.RatioMin().tenThousandths(), -167);
    EXPECT_EQ(seria.RatioMax().tenThousandths(), 0);
    // The deviations from the average are 0.00833, -0.00833 and 0, so the root of their squares'
    // sum over 2 is 0.00833 again. The last digits carry floating-point error, so a change in the
    // order of the arithmetic can alter this text.
    EXPECT_EQ(digits15(seria.RationsStdDev()), "0.00833333333333335");
    EXPECT_EQ(third.CurrStdDev().tenThousandths(), 83);
    EXPECT_EQ(seria.CurrTime(), 60);
    EXPECT_EQ(third.SumValues(), 28.75);
    EXPECT_EQ(seria.ValuesAverage(), 28.75 / 3);
    EXPECT_EQ(seria.ValueMax(), 10);
}

TEST_F(cSeriaTest, TwoItemsDeviateByTheirRateDifferenceOverTheRootOfTwo) {
    seria.PomiarAdd(1, "08:00:00");
    seria.PomiarAdd(3, "08:00:10");
    EXPECT_DOUBLE_EQ(seria.RationsStdDev(), 0.2 / std::sqrt(2.0));
}

// Records each notification with the series' sum of rates at that moment.
struct RecordingSink : WeightedMeteringSink {
    explicit RecordingSink(const cSeria& seria) : seria(seria) {}
    void Seria_WeightedMetering(const cPomiar& Pomiar) override {
        // Copies the key and the sum at once, because the series goes on changing after the call.
        seen.emplace_back(Pomiar.Key(), seria.RationsSum().tenThousandths());
    }
    const cSeria& seria;
    std::vector<std::pair<QString, qint64>> seen;
};

TEST_F(cSeriaTest, ARateNearTheEndOfTheFixedPointRangeIsConvertedExactly) {
    seria.PomiarAdd(0, "12:00:00");
    seria.PomiarAdd(922337203685477, "12:00:01");
    // 922337203685477 times 10000 still fits a signed 64-bit integer, but a double cannot hold
    // that product exactly, so multiplying in floating point would miss this figure.
    EXPECT_EQ(seria.RatioMax().tenThousandths(), 9223372036854770000);
}

TEST_F(cSeriaTest, EveryAddRaisesWeightedMeteringOnceWithTheNewItemAfterItsStatistics) {
    RecordingSink sink(seria);
    seria.Advise(sink);
    // Advising the same sink again must not double its notifications, and the single Unadvise
    // below must end them.
    seria.Advise(sink);
    seria.PomiarAdd(10, "12:00:00");
    seria.PomiarAdd(9.5, "12:00:30");
    seria.Unadvise(sink);
    seria.PomiarAdd(9, "12:01:00");
    // The sum seen with item 2 is already -167, so its rate of -1/60 was counted before the sink
    // was called.
    EXPECT_EQ(sink.seen, (std::vector<std::pair<QString, qint64>>{{"1", 0}, {"2", -167}}));
}

// A sink whose handler fails, as a chart that is full does.
struct FailingSink : WeightedMeteringSink {
    void Seria_WeightedMetering(const cPomiar&) override { rt::raise(rt::kOverflow); }
};

TEST_F(cSeriaTest, ASinksErrorReachesTheCallerAfterTheItemIsAppended) {
    FailingSink sink;
    seria.Advise(sink);
    EXPECT_EQ(errorNumberOf([&] { seria.PomiarAdd(1, "08:00:00"); }), rt::kOverflow);
    // Sinks are called last, so their error does not take the item back; a caller that retries
    // would append it a second time.
    EXPECT_EQ(seria.Count(), 1);
}

TEST_F(cSeriaTest, ItemsAreFoundByTheirKeysOnly) {
    seria.PomiarAdd(1, "08:00:00");
    seria.PomiarAdd(2, "08:00:01");
    EXPECT_EQ(seria.Pomiar("2"), seria.PomiarEnum()[1].get());
    // Keys are matched as text: "02" does not find item 2, although the numbers are equal.
    for (const char* key : {"0", "3", "-1", "02", "x", ""})
        EXPECT_EQ(seria.Pomiar(key), nullptr) << key;
    EXPECT_EQ(seria.Pomiar("2")->ParentPomiar(), seria.Pomiar("1"));
}

TEST_F(cSeriaTest, NegativeValuesKeepTheHighestValueAtZero) {
    seria.PomiarAdd(-3, "08:00:00");
    seria.PomiarAdd(-1, "08:00:01");
    // The highest value starts from 0 and not from the first item, so -3 and -1 never raise it.
    EXPECT_EQ(seria.ValueMax(), 0);
    EXPECT_EQ(seria.RatioMin().tenThousandths(), 0);
    EXPECT_EQ(seria.RatioMax().tenThousandths(), 20000);
}

TEST_F(cSeriaTest, AnUnreadableTimeStampFailsTheAddAndLeavesTheSeriesUnchanged) {
    // The first stamp is accepted unread, as there is no predecessor to measure from. It fails
    // only when the next add needs the step, and does so on each further attempt.
    seria.PomiarAdd(10, "later");
    EXPECT_EQ(seria.Count(), 1);
    EXPECT_EQ(errorNumberOf([&] { seria.PomiarAdd(9, "12:00:30"); }), rt::kTypeMismatch);
    EXPECT_EQ(seria.Count(), 1);
    EXPECT_EQ(seria.RationsSum().tenThousandths(), 0);
    EXPECT_EQ(errorNumberOf([&] { seria.PomiarAdd(9, "12:00:30"); }), rt::kTypeMismatch);
}

TEST_F(cSeriaTest, AValueBeyondTheDecimalsRangeFailsTheAddAndLeavesTheSeriesUnchanged) {
    seria.PomiarAdd(10, "12:00:00");
    EXPECT_EQ(errorNumberOf([&] { seria.PomiarAdd(1e30, "12:00:30"); }), rt::kOverflow);
    EXPECT_EQ(seria.Count(), 1);
    // The highest value must still be 10: a failed add may not leave some statistics updated and
    // others not.
    EXPECT_EQ(seria.ValueMax(), 10);
}

TEST_F(cSeriaTest, AnEmptySeriesHasNoAverageLastItemOrTime) {
    // Averages and the current time raise errors on an empty series, whereas Count and the
    // deviation return 0. Callers have to check Count before asking for the first three.
    EXPECT_EQ(errorNumberOf([&] { seria.RationsAverange(); }), rt::kOverflow);
    EXPECT_EQ(errorNumberOf([&] { seria.ValuesAverage(); }), rt::kSubscriptOutOfRange);
    EXPECT_EQ(errorNumberOf([&] { seria.CurrTime(); }), rt::kSubscriptOutOfRange);
    EXPECT_EQ(seria.Count(), 0);
    EXPECT_EQ(seria.RationsStdDev(), 0);
}

} // namespace
