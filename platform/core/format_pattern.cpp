/*
 * Writes numbers, dates and times by a pattern text. For a number, the pattern's digit run is
 * found first, the value is rounded as decimal text to as many places as that run has, and the
 * result replaces the run between the texts around it. For a date and time, the constructor of
 * DatePattern cuts the pattern into literal and field pieces, and appendTo walks them without
 * reading the pattern again. Numbers ask for the locale as they are written, while a DatePattern
 * keeps the one it was built with.
 */
#include "platform/core/format_pattern.h"

#include "platform/core/locale_number.h"
#include "platform/core/user_locale.h"

#include <cmath>

namespace {

bool isDigitPlaceholder(QChar c) {
    return c == u'0' || c == u'#';
}

// The decimal digits of |value| rounded half away from zero to `decimals` decimals, split into
// the whole part (no leading zeros) and exactly `decimals` fraction digits. The value is first
// taken to 15 significant digits, so binary noise (1.005 held as 1.00499...) does not decide a
// rounding.
struct Digits {
    QString whole;
    QString fraction;
};

Digits roundedDigits(double value, int decimals) {
    // One digit before the point and 14 after it make 15 significant digits: 1.005 becomes the
    // digits 100500000000000 with `point` 1.
    const QString scientific =
        QString::number(LocaleNumber::writableInFifteenDigits(std::fabs(value)), 'e', 14);
    const qsizetype exponentAt = scientific.indexOf(u'e');
    QString digits = scientific.left(exponentAt).remove(u'.');
    // The decimal point stands after `point` digits of `digits`.
    int point = scientific.mid(exponentAt + 1).toInt() + 1;
    // A value below 0.1 needs zeros ahead of its digits: 0.00123 has exponent -3, so two zeros go
    // in front and `point` becomes 0.
    if (point < 0) {
        digits.prepend(QString(-point, u'0'));
        point = 0;
    }
    const int keep = point + decimals;
    // 1.005 to two decimals keeps three digits, 100; the next digit, 5, rounds them up to 101,
    // split below into 1 and 01.
    if (keep < digits.size()) {
        const bool roundUp = digits[keep] >= u'5';
        digits.truncate(keep);
        for (int i = keep - 1; roundUp && i >= -1; --i) {
            // The carry ran past the first digit, so the number gains a place: 9.99 to one decimal
            // goes from 99 to 100 with `point` 2, which is 10.0. It also serves `keep` 0, where
            // 0.5 to no decimals becomes 1.
            if (i == -1) {
                digits.prepend(u'1');
                ++point;
                break;
            }
            if (digits[i] != u'9') {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
            digits[i] = u'0';
        }
    }
    // Fills places beyond the 15 digits: 1e20 has `point` 21 and gets six zeros.
    digits = digits.leftJustified(point + decimals, u'0');
    Digits result{digits.left(point), digits.mid(point, decimals)};
    // A whole part of zero ends up empty; formatNumber puts back as many zeros as the pattern
    // demands, so 0.5 by "#.0" has no digit before the point.
    while (result.whole.startsWith(u'0'))
        result.whole.remove(0, 1);
    return result;
}

// The run of a number pattern from its first to its last digit placeholder or point, split at
// the point; first is -1 when the pattern has no digits.
struct NumberBody {
    qsizetype first = -1;
    qsizetype last = -1;
    QString wholePart;
    QString fractionPart;

    int decimals() const {
        return static_cast<int>(fractionPart.count(u'0') + fractionPart.count(u'#'));
    }
};

NumberBody numberBody(const QString& pattern) {
    NumberBody body;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // Other characters inside the run, such as the comma in "#,##0", become part of the body
        // and are not written.
        if (isDigitPlaceholder(pattern[i]) || pattern[i] == u'.') {
            if (body.first < 0)
                body.first = i;
            body.last = i;
        }
    }
    if (body.first < 0)
        return body;
    const QString digits = pattern.mid(body.first, body.last - body.first + 1);
    const qsizetype pointAt = digits.indexOf(u'.');
    body.wholePart = pointAt < 0 ? digits : digits.left(pointAt);
    body.fractionPart = pointAt < 0 ? QString() : digits.mid(pointAt + 1);
    return body;
}

QString formatNumber(double value, const QString& pattern) {
    const NumberBody body = numberBody(pattern);
    if (body.first < 0)
        return pattern;
    const int decimals = body.decimals();
    const int minimumDecimals = static_cast<int>(body.fractionPart.count(u'0'));
    const int minimumWhole = static_cast<int>(body.wholePart.count(u'0'));

    Digits digits = roundedDigits(value, decimals);
    if (digits.whole.size() < minimumWhole)
        digits.whole = digits.whole.rightJustified(minimumWhole, u'0');
    // Rounding went to all the pattern's decimals, and now the optional ones are trimmed: 1.5 by
    // "0.0##" has the fraction 500, cut back to the one required digit.
    while (digits.fraction.size() > minimumDecimals && digits.fraction.endsWith(u'0'))
        digits.fraction.chop(1);

    QString number = digits.whole;
    if (!digits.fraction.isEmpty())
        number += rt::UserLocale().decimalPoint() + digits.fraction;
    const QString allDigits = digits.whole + digits.fraction;
    // Judged on the rounded digits, so -0.004 by "0.00" is written without a minus. No digits at
    // all count as zero too.
    const bool shownAsZero = allDigits.count(u'0') == allDigits.size();
    const QString sign = (value < 0 && !shownAsZero) ? QStringLiteral("-") : QString();
    // The sign goes before the pattern's leading text: -5 by "$0" gives "-$5".
    return sign + pattern.left(body.first) + number + pattern.mid(body.last + 1);
}

// A field's number, at least two characters wide for a field of two or more letters.
void appendPadded(QString& text, int number, int width) {
    // The digit loop below works only from 0 up. Here the minus already fills a place, so -5
    // stands as it is at width 2.
    if (number < 0) {
        text += QString::number(number).rightJustified(width >= 2 ? 2 : 1, u'0');
        return;
    }
    if (width >= 2 && number < 10)
        text += u'0';
    // Ten places hold the largest 32-bit int. The digits come out lowest first and are appended in
    // reverse.
    char16_t digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + number % 10);
        number /= 10;
    } while (number > 0);
    while (count > 0)
        text += QChar(digits[--count]);
}

} // namespace

QString FormatPattern(double value, const QString& pattern) {
    if (pattern.isEmpty() || !std::isfinite(value))
        return LocaleNumber::toText(value);
    return formatNumber(value, pattern);
}

QString FormatPattern(const QDateTime& value, const QString& pattern) {
    QString text;
    DatePattern(pattern).appendTo(text, value.date(), value.time());
    return text;
}

DatePattern::DatePattern(const QString& pattern) : m_locale(rt::UserLocale()) {
    // Adjoining literal text is merged into one piece, so appendTo has fewer to walk.
    const auto literal = [&](const QString& text) {
        if (!m_pieces.empty() && m_pieces.back().field == Field::Literal)
            m_pieces.back().literal += text;
        else
            m_pieces.push_back({Field::Literal, 0, text});
    };
    // Literals leave this flag alone, so the colon in "hh:mm" doesn't stop "mm" from being
    // minutes. The next field clears it: in "hh:nn mm" the "mm" is the month.
    bool afterHour = false;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype close = pattern.indexOf(c, i + 1);
            // A quote without its partner takes the rest of the pattern as literal text.
            const qsizetype end = close < 0 ? pattern.size() : close;
            literal(pattern.mid(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < pattern.size()) {
            literal(pattern[i + 1]);
            i += 2;
            continue;
        }
        const QChar letter = c.toLower();
        int run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == letter)
            ++run;
        Field field = Field::Literal;
        if (letter == u'h')
            field = Field::Hour;
        else if (letter == u'n' || (letter == u'm' && run <= 2 && afterHour))
            field = Field::Minute;
        else if (letter == u'm')
            field = run <= 2 ? Field::Month : Field::MonthName;
        else if (letter == u's')
            field = Field::Second;
        else if (letter == u'd')
            field = run <= 2 ? Field::Day : Field::DayName;
        else if (letter == u'y')
            field = Field::Year;
        if (field == Field::Literal) {
            literal(pattern.mid(i, run));
        } else {
            m_pieces.push_back({field, run, {}});
            afterHour = field == Field::Hour;
        }
        i += run;
    }
}

void DatePattern::appendTo(QString& text, const QDate& date, const QTime& time) const {
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    for (const Piece& piece : m_pieces) {
        // Name fields have three letters or more, so exactly three means the short name and a
        // longer run the full one.
        const QLocale::FormatType names =
            piece.width == 3 ? QLocale::ShortFormat : QLocale::LongFormat;
        switch (piece.field) {
        case Field::Literal:
            text += piece.literal;
            break;
        case Field::Hour:
            appendPadded(text, time.hour(), piece.width);
            break;
        case Field::Minute:
            appendPadded(text, time.minute(), piece.width);
            break;
        case Field::Second:
            appendPadded(text, time.second(), piece.width);
            break;
        case Field::Day:
            appendPadded(text, day, piece.width);
            break;
        case Field::DayName:
            text += m_locale.dayName(date.dayOfWeek(), names);
            break;
        case Field::Month:
            appendPadded(text, month, piece.width);
            break;
        case Field::MonthName:
            text += m_locale.monthName(month, names);
            break;
        case Field::Year:
            // 2005 is "05" for "y" or "yy" and "2005" for a longer run.
            if (piece.width <= 2)
                appendPadded(text, year % 100, 2);
            else
                appendPadded(text, year, 1);
            break;
        }
    }
}

// Uses the same split as formatNumber, so the count agrees with the rounding: "0.00##" gives 4.
int PatternDecimals(const QString& pattern) {
    return numberBody(pattern).decimals();
}
