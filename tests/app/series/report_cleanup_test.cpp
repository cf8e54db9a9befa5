// The clean-up of the calibration report as the balance sends it.
#include "app/series/report_cleanup.h"

#include "platform/core/ansi_text.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2024, 1, 5), QTime(14, 3, 59));

TEST(ReportCleanup, EachChangeOfTheBalancesTextBecomesItsWindowsForm) {
    const QString esc(QChar(27));
    const QString degreeDos = ansi::toUnicode(QByteArray(1, static_cast<char>(248)));
    const QString degree = ansi::toUnicode(QByteArray(1, static_cast<char>(176)));
    struct Case {
        QString text;
        QString clean;
    };
    const Case cases[] = {
        {"D\r\n", "05-01-2024\r\n"},
        {"Kalibracja\r\nD\r\nOK\r\n", "Kalibracja\r\n05-01-2024\r\nOK\r\n"},
        {"STANDARD\r\n", "STANDAR05-01-2024\r\n"},
        {"d\r\nD \r\n", "d\r\nD \r\n"},
        {esc + "C\r\n", " 14:03:59\r\n"},
        {"Czas:" + esc + "C\r\n", "Czas: 14:03:59\r\n"},
        {esc + "Eabc\r\n", "Eabc\r\n"},
        {"T = 21" + degreeDos + "C\r\n", "T = 21" + degree + "C\r\n"},
        // Removing the ESC brings the D to the line's end, and the next pass dates it.
        {"D" + esc + "\r\n", "05-01-2024\r\n"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanReport(c.text, kNow), c.clean) << c.text.toStdString();
}

TEST(ReportCleanup, ACleanTextStaysAsItIs) {
    const QString clean = CleanReport("D\r\nWaga 1\r\n\x1b" "C\r\n", kNow);
    EXPECT_EQ(CleanReport(clean, kNow.addDays(3)), clean);
}

} // namespace
