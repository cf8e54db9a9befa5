#pragma once
// Reading a date, a time of day, or both, from a text as the user's locale writes them: a date
// of three numbers in the order of the user's short date format (a first number of four digits
// is always the year), separated by "-", "/" or "."; a time of hours and minutes with optional
// seconds, separated by ":". A date and a time are separated by blanks, in either order.
#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace rt {

struct DateTimeText {
    std::optional<QDate> date;
    std::optional<QTime> time;
};

// Raises type mismatch (13) when the text is neither a date nor a time, nor both.
DateTimeText ReadDateTimeText(const QString& text);

} // namespace rt
