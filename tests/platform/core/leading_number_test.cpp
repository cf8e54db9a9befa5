/*
 * Reads the number at the start of a text such as "12.5 g", through a lenient function that gives
 * 0 for what it cannot read and a checked one that throws when the number is too large.
 */
#include "platform/core/leading_number.h"

#include "platform/core/runtime_error.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
    QString text;
    double value;
};

TEST(LeadingNumber, SkipsBlanksTabsAndLineFeedsWhereverTheyStand) {
    // Blanks are dropped even between digits, so "12 3.5" is read as 123.5.
    EXPECT_DOUBLE_EQ(LeadingNumber(" 12 3.5 g"), 123.5);
}

TEST(LeadingNumber, ReadsTheNumberAtTheStartAndStopsAtTheFirstOtherCharacter) {
    // An exponent counts when digits follow it: "1 e +2" is 100, while "3e", "3e+" and "3ex" stay
    // 3. A carriage return ends the number.
    const std::vector<Case> cases = {
        {"12.5 g", 12.5},   {"\t\n 7", 7},   {"-0.25g", -0.25}, {"+3", 3},  {"- 4 .5", -4.5},
        {".5", 0.5},        {"5.", 5},       {"1.2.3", 1.2},    {"1,5", 1}, {"1e3", 1000},
        {"2.5E-2x", 0.025}, {"1 e +2", 100}, {"3e", 3},         {"3e+", 3}, {"3ex", 3},
        {"12\r3", 12},      {"g 12", 0},     {"", 0},           {"-", 0},   {".", 0},
        {"+-5", 0},         {"ES", 0},       {"0007.10", 7.1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text.toStdString();
}

TEST(LeadingNumber, ANumberBeyondTheRangeOfADoubleGivesZeroOrFailsWhenChecked) {
    EXPECT_EQ(LeadingNumber("1e999 g"), 0.0);
    EXPECT_THROW(CheckedLeadingNumber("1e999 g"), rt::RuntimeError);
    EXPECT_THROW(CheckedLeadingNumber("-1e999"), rt::RuntimeError);
    // Too small is no failure: the value sinks to 0 even in the checked form.
    EXPECT_EQ(CheckedLeadingNumber("1e-999"), 0.0);
    EXPECT_EQ(CheckedLeadingNumber("1.7976931348623157e308"), 1.7976931348623157e308);
}

} // namespace
