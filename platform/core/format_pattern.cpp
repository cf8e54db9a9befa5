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
    const QString scientific =
        QString::number(LocaleNumber::writableInFifteenDigits(std::fabs(value)), 'e', 14);
    const qsizetype exponentAt = scientific.indexOf(u'e');
    QString digits = scientific.left(exponentAt).remove(u'.');
    // The decimal point stands after `point` digits of `digits`.
    int point = scientific.mid(exponentAt + 1).toInt() + 1;
    if (point < 0) {
        digits.prepend(QString(-point, u'0'));
        point = 0;
    }
    const int keep = point + decimals;
    if (keep < digits.size()) {
        const bool roundUp = digits[keep] >= u'5';
        digits.truncate(keep);
        for (int i = keep - 1; roundUp && i >= -1; --i) {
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
    digits = digits.leftJustified(point + decimals, u'0');
    Digits result{digits.left(point), digits.mid(point, decimals)};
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
    while (digits.fraction.size() > minimumDecimals && digits.fraction.endsWith(u'0'))
        digits.fraction.chop(1);

    QString number = digits.whole;
    if (!digits.fraction.isEmpty())
        number += rt::UserLocale().decimalPoint() + digits.fraction;
    const QString allDigits = digits.whole + digits.fraction;
    const bool shownAsZero = allDigits.count(u'0') == allDigits.size();
    const QString sign = (value < 0 && !shownAsZero) ? QStringLiteral("-") : QString();
    return sign + pattern.left(body.first) + number + pattern.mid(body.last + 1);
}

QString padded(int number, qsizetype width) {
    return QString::number(number).rightJustified(width >= 2 ? 2 : 1, u'0');
}

QString formatDateTime(const QDateTime& value, const QString& pattern) {
    const QLocale locale = rt::UserLocale();
    const QDate date = value.date();
    const QTime time = value.time();
    QString result;
    bool afterHour = false;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype close = pattern.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            result += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < pattern.size()) {
            result += pattern[i + 1];
            i += 2;
            continue;
        }
        const QChar letter = c.toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == letter)
            ++run;
        if (letter == u'h') {
            result += padded(time.hour(), run);
            afterHour = true;
        } else if (letter == u'n' || (letter == u'm' && run <= 2 && afterHour)) {
            result += padded(time.minute(), run);
            afterHour = false;
        } else if (letter == u'm') {
            result += run <= 2   ? padded(date.month(), run)
                      : run == 3 ? locale.monthName(date.month(), QLocale::ShortFormat)
                                 : locale.monthName(date.month(), QLocale::LongFormat);
            afterHour = false;
        } else if (letter == u's') {
            result += padded(time.second(), run);
            afterHour = false;
        } else if (letter == u'd') {
            result += run <= 2   ? padded(date.day(), run)
                      : run == 3 ? locale.dayName(date.dayOfWeek(), QLocale::ShortFormat)
                                 : locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            afterHour = false;
        } else if (letter == u'y') {
            result += run <= 2 ? padded(date.year() % 100, 2) : QString::number(date.year());
            afterHour = false;
        } else {
            result += pattern.mid(i, run);
        }
        i += run;
    }
    return result;
}

} // namespace

QString FormatPattern(double value, const QString& pattern) {
    if (pattern.isEmpty() || !std::isfinite(value))
        return LocaleNumber::toText(value);
    return formatNumber(value, pattern);
}

QString FormatPattern(const QDateTime& value, const QString& pattern) {
    return formatDateTime(value, pattern);
}

int PatternDecimals(const QString& pattern) {
    return numberBody(pattern).decimals();
}
