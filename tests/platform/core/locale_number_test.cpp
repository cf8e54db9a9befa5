/*
 * Converts between numbers and text by the user's locale, and rounds numbers to 16-bit and 32-bit
 * whole values. Each test that touches text first picks a locale through the fixture, because the
 * conversions take it from state shared by the whole process. Failures are compared by the number
 * of the runtime error they raise: a type mismatch for text that is no number, an overflow for a
 * value out of range.
 */
#include "platform/core/locale_number.h"

#include "platform/core/runtime_error.h"
#include "platform/core/user_locale.h"
#include "tests/support/runtime_error_number.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class LocaleNumberTest : public ::testing::Test {
protected:
    // The locale is global, so it is reset after each test; otherwise the next one would start
    // with the separators chosen here.
    void TearDown() override { rt::resetUserLocale(); }
    static void useCommaLocale() { rt::setUserLocale(QLocale(QLocale::Polish, QLocale::Poland)); }
    static void usePointLocale() {
        rt::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

using test::errorNumberOf;

struct TextCase {
    QString text;
    double value;
};

TEST_F(LocaleNumberTest, ReadsTextByTheCommaLocale) {
    useCommaLocale();
    const std::vector<TextCase> cases = {
        {"1,5", 1.5},
        {" -2,25 ", -2.25},
        {"12", 12},
        {"1\u00a0234,5", 1234.5},
        {"1\u00a0234\u00a0567", 1234567},
        {"1,5E3", 1500},
        {"0,0001", 0.0001},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LocaleNumber::toDouble(c.text), c.value) << c.text.toStdString();
}

TEST_F(LocaleNumberTest, ReadsTextByThePointLocale) {
    usePointLocale();
    const std::vector<TextCase> cases = {
        {"1.5", 1.5}, {"-2.25", -2.25}, {"1,234.5", 1234.5}, {"1.5e3", 1500}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LocaleNumber::toDouble(c.text), c.value) << c.text.toStdString();
}

TEST_F(LocaleNumberTest, TextThatIsNoNumberIsATypeMismatch) {
    useCommaLocale();
    // "1.5" fails here because the point is not this locale's decimal separator. Unlike a leading
    // number, "12 g" is refused as a whole instead of giving 12.
    for (const QString text : {"", " ", "abc", "12 g", "1.5", "True", "nan", "1,5,5x"})
        EXPECT_EQ(errorNumberOf([&] { LocaleNumber::toDouble(text); }), rt::kTypeMismatch)
            << text.toStdString();
    EXPECT_EQ(errorNumberOf([] { LocaleNumber::toInteger(QStringLiteral("x")); }),
              rt::kTypeMismatch);
    EXPECT_EQ(errorNumberOf([] { LocaleNumber::toLong(QStringLiteral("")); }), rt::kTypeMismatch);
}

TEST_F(LocaleNumberTest, WholeNumbersRoundHalfToEven) {
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Anything off the half goes
    // to the nearest whole number, so 2.51 gives 3.
    const std::vector<std::pair<double, int>> cases = {{2.5, 2}, {3.5, 4}, {-2.5, -2},  {-3.5, -4},
                                                       {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.51, 3}};
    for (const auto& [value, whole] : cases) {
        EXPECT_EQ(LocaleNumber::toInteger(value), whole) << value;
        EXPECT_EQ(LocaleNumber::toLong(value), whole) << value;
    }
    useCommaLocale();
    // Text takes the same path as a number: it is read by the locale as 2.5 and then rounded to 2.
    EXPECT_EQ(LocaleNumber::toInteger(QStringLiteral("2,5")), 2);
    EXPECT_EQ(LocaleNumber::toLong(QStringLiteral("9600")), 9600);
}

TEST_F(LocaleNumberTest, WholeNumbersOutsideTheirRangeOverflow) {
    // The range is checked after rounding, so 32767.4 and -32768.5 still fit, the latter because
    // its half goes to the even -32768.
    EXPECT_EQ(LocaleNumber::toInteger(32767.4), 32767);
    EXPECT_EQ(LocaleNumber::toInteger(-32768.5), -32768);
    EXPECT_EQ(LocaleNumber::toLong(2147483647.0), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the plain negated
    // literal would have a wider type.
    EXPECT_EQ(LocaleNumber::toLong(-2147483648.0), -2147483647 - 1);
    // 32767.5 rounds to the even 32768, one above the largest value.
    for (const double value : {32767.5, 32768.0, -32768.6, 1e300})
        EXPECT_EQ(errorNumberOf([&] { LocaleNumber::toInteger(value); }), rt::kOverflow) << value;
    for (const double value : {2147483647.5, -2147483649.0, 1e300})
        EXPECT_EQ(errorNumberOf([&] { LocaleNumber::toLong(value); }), rt::kOverflow) << value;
    EXPECT_EQ(errorNumberOf([] { LocaleNumber::toInteger(std::nan("")); }), rt::kOverflow);
}

struct NumberCase {
    double value;
    QString comma;
    QString point;
};

TEST_F(LocaleNumberTest, WritesTheLocaleSeparatorAndAtMostFifteenDigitsWithoutGrouping) {
    // Fifteen digits hide the binary remainder of 0.1 + 0.2, which gives 0.3. 1e15 would need
    // sixteen digits and so takes the exponent form, whose exponent has at least two digits.
    // Negative zero loses its sign.
    const std::vector<NumberCase> cases = {
        {1.5, "1,5", "1.5"},
        {-0.25, "-0,25", "-0.25"},
        {1234567.25, "1234567,25", "1234567.25"},
        {0.1 + 0.2, "0,3", "0.3"},
        {1.0 / 3.0, "0,333333333333333", "0.333333333333333"},
        {100, "100", "100"},
        {-0.0, "0", "0"},
        {1e15, "1E+15", "1E+15"},
        {0.00001, "1E-05", "1E-05"},
    };
    for (const auto& c : cases) {
        useCommaLocale();
        EXPECT_EQ(LocaleNumber::toText(c.value), c.comma) << c.value;
        usePointLocale();
        EXPECT_EQ(LocaleNumber::toText(c.value), c.point) << c.value;
    }
}

TEST_F(LocaleNumberTest, TextWrittenReadsBackAsTheSameNumber) {
    useCommaLocale();
    // Each value has at most fifteen significant digits, so writing it loses nothing.
    for (const double value : {0.12345, -98765.4321, 42.0})
        EXPECT_DOUBLE_EQ(LocaleNumber::toDouble(LocaleNumber::toText(value)), value);
}

TEST_F(LocaleNumberTest, MagnitudesNextToTheLargestDoubleAreWrittenAsTextThatReadsBack) {
    useCommaLocale();
    // Rounded to fifteen digits the largest double would become 1.79769313486232E+308, which is
    // beyond the range and could not be read back. The last digit therefore stays 1.
    for (const double value : {1.7976931348623157e308, 1.797693134862315e308,
                               -1.7976931348623157e308, 1.79769313486231e308}) {
        const QString text = LocaleNumber::toText(value);
        EXPECT_EQ(text, value > 0 ? "1,79769313486231E+308" : "-1,79769313486231E+308");
        // Compares texts and not doubles, since the shortened text stands for a slightly smaller
        // number than the largest double.
        EXPECT_EQ(LocaleNumber::toText(LocaleNumber::toDouble(text)), text) << value;
    }
    EXPECT_EQ(LocaleNumber::toText(1.7976931348623e308), "1,7976931348623E+308");
}

} // namespace
