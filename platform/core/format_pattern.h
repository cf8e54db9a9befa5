#pragma once
// Formatting of a number or of a date and time by a pattern text.
//
// Number patterns ("#0.0000", "0.00", "0"): "0" is a digit that is always written, "#" a digit
// written only when significant, "." the decimal point, written as the locale's decimal
// separator; the value is rounded half away from zero to the pattern's decimals. Text before the
// first and after the last digit stands as it is. An empty pattern writes the number as
// LocaleNumber::toText does.
//
// Date and time patterns ("hh:mm:ss", "HH:nn:ss", "dd-mm-yyyy", "d MMMM yyyy"), letters in any
// case: "h"/"hh" hours 0 to 23 (two digits for "hh"), "n"/"nn" minutes, "m"/"mm" minutes when it
// follows an hour field and month otherwise, "mmm"/"mmmm" the month's short and full name,
// "s"/"ss" seconds, "d"/"dd" day, "ddd"/"dddd" the weekday's short and full name, "yy" and
// "yyyy" year; text in quotes and a character after "\" stand as they are.
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <vector>

QString FormatPattern(double value, const QString& pattern);
QString FormatPattern(const QDateTime& value, const QString& pattern);

// The most decimals a number pattern writes: its "0" and "#" after the decimal point.
int PatternDecimals(const QString& pattern);

// A date and time pattern read once, for writing many dates and times by it as FormatPattern
// writes them; the month and weekday names are the user's locale's when it is read.
class DatePattern {
public:
    explicit DatePattern(const QString& pattern);
    // Appends the date and time written by the pattern to `text`.
    void appendTo(QString& text, const QDate& date, const QTime& time) const;

private:
    enum class Field { Literal, Hour, Minute, Second, Day, DayName, Month, MonthName, Year };
    struct Piece {
        Field field;
        int width;       // the field's letters in the pattern
        QString literal; // the text of a literal piece
    };
    std::vector<Piece> m_pieces;
    QLocale m_locale;
};
