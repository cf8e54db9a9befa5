/*
 * Turns a user's text into an optional date and an optional time. The text is cut at blanks, and
 * each token goes by its colon to the time reader or else to the date reader. Those two give an
 * empty optional for a token they can't read, and ReadDateTimeText turns that into a type
 * mismatch, so a wrong token is not skipped. The user's short date format decides the order of the
 * numbers unless the first has four digits.
 */
#include "platform/core/date_text.h"

#include "platform/core/runtime_error.h"
#include "platform/core/user_locale.h"

#include <QRegularExpression>

#include <array>
#include <cctype>

namespace rt {

namespace {

// The positions of year, month and day in the user's short date format.
struct DateOrder {
    int year = 0;
    int month = 1;
    int day = 2;
};

DateOrder userDateOrder() {
    char format[80] = {};
    win32::GetLocaleInfoA(win32::LOCALE_USER_DEFAULT, win32::LOCALE_SSHORTDATE, format,
                          sizeof format);
    DateOrder order;
    int position = 0;
    char previous = 0;
    for (const char* c = format; *c != 0; ++c) {
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        // A run of one letter counts once, so "dd/MM/yyyy" gives day 0, month 1 and year 2. If the
        // format stays empty, the year, month, day order of DateOrder remains.
        if ((letter == 'y' || letter == 'm' || letter == 'd') && letter != previous) {
            (letter == 'y' ? order.year : letter == 'm' ? order.month : order.day) = position++;
        }
        previous = (letter == 'y' || letter == 'm' || letter == 'd') ? letter : 0;
    }
    return order;
}

// Two-digit years: 00 to 29 are this century's, 30 to 99 the last one's.
int fullYear(const QString& digits) {
    const int year = digits.toInt();
    // The count of digits decides, not the value: "05" is 2005, while "005" stays year 5.
    if (digits.size() > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

std::optional<QDate> readDate(const QString& token) {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,4})[-/.](\\d{1,2})[-/.](\\d{1,4})$"));
    const QRegularExpressionMatch match = pattern.match(token);
    if (!match.hasMatch())
        return std::nullopt;
    const std::array<QString, 3> parts = {match.captured(1), match.captured(2), match.captured(3)};
    DateOrder order = userDateOrder();
    if (parts[0].size() == 4)
        order = DateOrder{};
    const QDate date(fullYear(parts[order.year]), parts[order.month].toInt(),
                     parts[order.day].toInt());
    // The pattern checks only the form, so 31 February is refused here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> readTime(const QString& token) {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const QRegularExpressionMatch match = pattern.match(token);
    if (!match.hasMatch())
        return std::nullopt;
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).isEmpty() ? 0 : match.captured(3).toInt());
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

DateTimeText ReadDateTimeText(const QString& text) {
    DateTimeText result;
    const QStringList tokens = text.simplified().split(u' ', Qt::SkipEmptyParts);
    for (const QString& token : tokens) {
        // In "12:30 13:00" the second token finds the time already set and goes on to the date
        // reader, which refuses it.
        if (!result.time && token.contains(u':')) {
            result.time = readTime(token);
            if (!result.time)
                raise(kTypeMismatch);
        } else if (!result.date) {
            result.date = readDate(token);
            if (!result.date)
                raise(kTypeMismatch);
        } else {
            raise(kTypeMismatch);
        }
    }
    // Only a text that is empty or all blanks gets here with neither value.
    if (!result.date && !result.time)
        raise(kTypeMismatch);
    return result;
}

} // namespace rt
