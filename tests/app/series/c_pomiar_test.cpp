/*
 * Checks what a single item reports after a series has appended it: its steps in value and time,
 * its rate, running sums, average and text form. Items are made only through PomiarAdd, so a step
 * or rate depends on the item added before it to the same series. The text form follows the user
 * locale, so the fixture sets an English one before each test and resets it afterwards.
 */
#include "app/series/c_pomiar.h"

#include "app/series/c_seria.h"
#include "platform/core/user_locale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class cPomiarTest : public ::testing::Test {
protected:
    void SetUp() override { rt::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { rt::resetUserLocale(); }
    // The second item of a fresh series, after a first one at the given value and time.
    const cPomiar& second(double firstValue, const char* firstTime, double value,
                          const char* time) {
        seria.PomiarAdd(firstValue, QString::fromLatin1(firstTime));
        return seria.PomiarAdd(value, QString::fromLatin1(time));
    }
    cSeria seria;
};

struct StepCase {
    const char* firstTime;
    const char* time;
    double diffTime;
};

TEST_F(cPomiarTest, TheTimeStepIsInSecondsToAHundredthAcrossMidnightAndDates) {
    // A negative difference gets one day added, once: 23:59:50 to 00:00:10 is -86390 + 86400 = 20.
    // Dated stamps follow the same rule, so going back two days is -172800 + 86400 = -86400 and
    // the step stays negative.
    const std::vector<StepCase> cases = {
        {"23:59:50", "00:00:10", 20},
        {"12:00:00", "12:00:00", 0},
        {"12:00:00", "13:30:15", 5415},
        {"2024-03-05 23:59:50", "2024-03-06 00:00:10", 20},
        {"2024-03-06 00:00:10", "2024-03-05 00:00:00", -86410 + 86400},
        {"2024-03-07 00:00:00", "2024-03-05 00:00:00", -86400},
    };
    for (const StepCase& c : cases) {
        cSeria own;
        own.PomiarAdd(1, c.firstTime);
        EXPECT_EQ(own.PomiarAdd(2, c.time).DiffTime(), c.diffTime) << c.firstTime << " " << c.time;
    }
}

TEST_F(cPomiarTest, EqualTimeStampsOrEqualValuesGiveARateOfZero) {
    // The value grew by 1 in no time at all; the rate is 0 instead of a division by zero.
    EXPECT_EQ(second(10, "12:00:00", 11, "12:00:00").IncrementRatio(), 0);
    cSeria other;
    other.PomiarAdd(10, "12:00:00");
    EXPECT_EQ(other.PomiarAdd(10, "12:00:30").IncrementRatio(), 0);
}

TEST_F(cPomiarTest, TheSecondItemKnowsItsPredecessorStepsAndSums) {
    const cPomiar& item = second(10, "12:00:00", 9.5, "12:00:30");
    EXPECT_EQ(item.Key(), "2");
    EXPECT_EQ(item.Time(), "12:00:30");
    EXPECT_EQ(item.ParentPomiar()->Key(), "1");
    EXPECT_EQ(item.DiffValue(), -0.5);
    EXPECT_EQ(item.DiffTime(), 30);
    EXPECT_EQ(item.SumValues(), 19.5);
    EXPECT_EQ(item.SumTimes(), 30);
    EXPECT_EQ(item.ValuesAverage(), 9.75);
    // -0.5 over 30 seconds, rounded to fifteen significant digits, which is why an exact
    // comparison holds.
    EXPECT_EQ(item.IncrementRatio(), -0.0166666666666667);
}

TEST_F(cPomiarTest, ValuesAreKeptToFifteenDigits) {
    const cPomiar& item = seria.PomiarAdd(1.0 / 3, "12:00:00");
    EXPECT_EQ(item.Value(), 0.333333333333333);
}

struct TextCase {
    int variable;
    const char* text;
};

TEST_F(cPomiarTest, ToStringWritesTheValueTheSumOrTheTimeStepAndNothingElse) {
    const cPomiar& item = second(10, "12:00:00", 9.5, "12:00:30");
    const std::vector<TextCase> cases = {
        {0, "9.500000"}, {1, "19.500000"}, {2, "30.000000"}, {3, ""}, {-1, ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(item.ToString(c.variable), c.text) << c.variable;
    // The item was made under the English locale, so the decimal comma shows that the locale is
    // read when the text is written. Without an argument the value is chosen.
    rt::setUserLocale(QLocale(QLocale::Polish, QLocale::Poland));
    EXPECT_EQ(item.ToString(), "9,500000");
}

TEST_F(cPomiarTest, TheTimeStepReadsBackUnderACommaLocale) {
    rt::setUserLocale(QLocale(QLocale::Polish, QLocale::Poland));
    EXPECT_EQ(second(10, "12:00:00", 9.5, "12:00:30").DiffTime(), 30);
}

} // namespace
