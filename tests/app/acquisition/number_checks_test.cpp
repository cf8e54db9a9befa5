/*
 * Table-driven checks of two text-based number helpers: one normalizes a number to the decimal
 * separator of the user locale, the other tells whether a value breaks a limit that can be
 * switched off. Every text is normalized under a point locale and a comma locale in turn. The
 * locale is shared state, so the fixture resets it after each test.
 */
#include "app/acquisition/number_checks.h"

#include "platform/core/user_locale.h"

#include <gtest/gtest.h>

namespace {

class NumberChecks : public ::testing::Test {
protected:
    void TearDown() override { rt::resetUserLocale(); }
};

TEST_F(NumberChecks, NormalizeNumberReadsCommaOrPointAndWritesTheLocaleSeparator) {
    struct Case {
        QString text;
        QString point;
        QString comma;
    };
    // Signs are kept and trailing units or percent marks dropped. 1e400 exceeds the range of a
    // double and gives 0, as text without a number does.
    const std::vector<Case> cases = {
        {"12,5", "12.5", "12,5"}, {"12.5", "12.5", "12,5"}, {"45,5%", "45.5", "45,5"},
        {"abc", "0", "0"},        {"", "0", "0"},           {" -3,25 g", "-3.25", "-3,25"},
        {"1e400", "0", "0"},
    };
    for (const Case& c : cases) {
        rt::setUserLocale(QLocale::c());
        EXPECT_EQ(INI::NormalizeNumber(c.text), c.point) << c.text.toStdString();
        rt::setUserLocale(QLocale(QLocale::Polish, QLocale::Poland));
        EXPECT_EQ(INI::NormalizeNumber(c.text), c.comma) << c.text.toStdString();
    }
}

TEST_F(NumberChecks, CheckLimitRejectsOnlyBeyondAnEnabledLimit) {
    struct Case {
        std::int16_t enabled;
        QString value;
        QString limit;
        QString comparison;
        bool rejected;
    };
    // An enabled value of -1 switches the limit on just as 1 does. A value equal to its limit
    // passes, even when one is written 12,6 and the other 12.6.
    const std::vector<Case> cases = {
        {1, "12.7", "12,6", ">", true},  {1, "12,6", "12.6", ">", false},
        {0, "99", "12.6", ">", false},   {1, "12.5", "12.6", "<", true},
        {1, "12.6", "12.6", "<", false}, {-1, "0.1", "", ">", true},
        {1, "-0.1", "", ">", false},     {1, "1", "2", "=", true},
        {0, "1", "2", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(INI::CheckLimit(c.enabled, c.value, c.limit, c.comparison), c.rejected)
            << c.value.toStdString() << c.comparison.toStdString() << c.limit.toStdString();
}

} // namespace
