/*
 * Checks the writing of numbers and of dates and times by pattern, and the count of decimals a
 * pattern asks for. The decimal separator and month names come from the user locale, which is
 * shared by the whole process. The fixture therefore sets Polish before each of its tests and
 * resets it afterwards.
 */
#include "platform/core/format_pattern.h"

#include "platform/core/locale_number.h"
#include "platform/core/user_locale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class FormatPatternTest : public ::testing::Test {
protected:
    void SetUp() override { rt::setUserLocale(QLocale(QLocale::Polish, QLocale::Poland)); }
    void TearDown() override { rt::resetUserLocale(); }
};

struct NumberCase {
    double value;
    QString pattern;
    QString text;
};

TEST_F(FormatPatternTest, NumberPatternsWriteTheirDigitsRoundedToTheirDecimals) {
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The decimal digits count, not the
    // binary value, so 1.005 gives 1,01 although its double lies slightly lower. A result of zero
    // loses its minus sign, as with -0.00004. A # writes no zero of its own, so 0.5 by #.00 starts
    // with the comma.
    const std::vector<NumberCase> cases = {
        {12.3456789, "#0.0000", "12,3457"},
        {0.5, "#0.0000", "0,5000"},
        {-0.00004, "#0.0000", "0,0000"},
        {-0.00005, "#0.0000", "-0,0001"},
        {123.4, "0.00000", "123,40000"},
        {2.5, "0", "3"},
        {3.5, "0", "4"},
        {-2.5, "0", "-3"},
        {0.4, "0", "0"},
        {1.005, "#0.00", "1,01"},
        {0.125, "#0.00", "0,13"},
        {9.96, "#0.0", "10,0"},
        {99.999, "#0.00", "100,00"},
        {0.5, "#.00", ",50"},
        {7, "000", "007"},
        {1.5, "0.0#", "1,5"},
        {1.25, "0.0#", "1,25"},
        {1.0, "0.##", "1"},
        {1234567.891, "#0.00", "1234567,89"},
        {1e-20, "#0.00", "0,00"},
        {12.5, "#0.0 g", "12,5 g"},
        {3.0, "", "3"},
        {45.678, "#0.00", "45,68"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPattern(c.value, c.pattern), c.text)
            << c.value << " by " << c.pattern.toStdString();
}

TEST(PatternDecimals, CountsTheDigitPlacesAfterThePoint) {
    // Optional places marked # count like 0, and a unit after the digits does not count.
    const std::pair<const char*, int> cases[] = {
        {"#0.0000", 4}, {"0.00000", 5}, {"0.0#", 2}, {"#.00", 2}, {"0", 0}, {"#0.0 g", 1}, {"", 0},
    };
    for (const auto& [pattern, decimals] : cases)
        EXPECT_EQ(PatternDecimals(QString::fromLatin1(pattern)), decimals) << pattern;
}

TEST_F(FormatPatternTest, AMassNextToTheLargestDoubleIsWrittenAsDigitsThatReadBack) {
    const QString text = FormatPattern(1.7976931348623157e308, "#0.0000");
    // The sixteenth digit is a 5, but rounding up would give 1.79769313486232e308, beyond the
    // largest double, and the text could not be read back. The digits are therefore cut at the
    // fifteenth and filled with zeros.
    EXPECT_TRUE(text.startsWith("179769313486231000")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(",0000"));
    // The whole part has 309 digits; the comma and four decimals make the other 5.
    EXPECT_EQ(text.size(), 309 + 5);
    EXPECT_EQ(FormatPattern(LocaleNumber::toDouble(text), "#0.0000"), text);
}

TEST_F(FormatPatternTest, DecimalPointIsWrittenAsTheLocaleSeparator) {
    // This replaces the fixture's Polish locale for the rest of the test, and TearDown resets it.
    rt::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FormatPattern(12.3456789, "#0.0000"), "12.3457");
    EXPECT_EQ(FormatPattern(1234.5, "#0.00"), "1234.50");
}

struct DateCase {
    QString pattern;
    QString text;
};

TEST_F(FormatPatternTest, DateAndTimePatternsWriteTheirFields) {
    // Month, day, hour, minute and second all differ, so a field written in place of another shows
    // up.
    const QDateTime moment(QDate(2024, 3, 7), QTime(18, 5, 9));
    // mm means minutes after an hour field and the month elsewhere, so "dd-mm-yyyy hh:mm" writes
    // 03 and then 05. nn is always minutes. Quoted text and a character after a backslash are
    // copied as they stand.
    const std::vector<DateCase> cases = {
        {"hh:mm:ss", "18:05:09"},
        {"HH:nn:ss", "18:05:09"},
        {"HH:mm:ss", "18:05:09"},
        {"dd-mm-yyyy", "07-03-2024"},
        {"yyyy-MM-dd", "2024-03-07"},
        {"d MMMM yyyy", "7 marca 2024"},
        {"d.m.yy", "7.3.24"},
        {"h:n:s", "18:5:9"},
        {"dd-mm-yyyy hh:mm", "07-03-2024 18:05"},
        {"'mm' mm", "mm 03"},
        {"\\d dd", "d 07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPattern(moment, c.pattern), c.text) << c.pattern.toStdString();
}

TEST_F(FormatPatternTest, HoursRunFromZeroToTwentyThree) {
    EXPECT_EQ(FormatPattern(QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0)), "hh:mm:ss"), "00:00:00");
    EXPECT_EQ(FormatPattern(QDateTime(QDate(2024, 1, 1), QTime(23, 59, 59)), "hh:mm:ss"),
              "23:59:59");
}

} // namespace
