#pragma once
// The user's locale: the separators and names that number and date texts use, and the date and
// time formats the user keeps (set through SetLocaleInfoA, kept in the user's configuration
// folder so that they stay changed after the program ends).
#include "platform/core/format_pattern.h"
#include "platform/core/win32_types.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace rt {

// The system's locale (LC_ALL, LC_NUMERIC, LANG) unless setUserLocale chose another.
QLocale UserLocale();
// Chooses the locale that UserLocale gives; tests use it to run under a comma and a point locale.
void setUserLocale(const QLocale& locale);
// Goes back to the system's locale.
void resetUserLocale();

// A date as text by the user's short date format, long date format, and a time by the user's
// time format.
QString ShortDateText(const QDate& date);
QString LongDateText(const QDate& date);
QString TimeText(const QTime& time);
// Short date, a blank and the time; only the date when the time is midnight, only the time when
// the date is the time stamps' day zero (30 December 1899).
QString GeneralDateText(const QDateTime& dateTime);

// The general date text by the user's short date and time formats as they stand when it is
// made, for writing many dates: the formats are looked up and read once.
class GeneralDateFormat {
public:
    GeneralDateFormat();
    void appendTo(QString& text, const QDate& date, const QTime& time) const;
    // The text of a time stamp's date and time; fails with overflow (6) for a value no time
    // stamp stands for.
    void appendTo(QString& text, double timeStamp) const;

private:
    DatePattern m_shortDate;
    DatePattern m_time;
};

} // namespace rt

namespace win32 {

using LCID = DWORD;
using LCTYPE = DWORD;

inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCTYPE LOCALE_SSHORTDATE = 31;
inline constexpr LCTYPE LOCALE_SLONGDATE = 32;
inline constexpr LCTYPE LOCALE_STIMEFORMAT = 0x1003;

// Sets the user's short or long date format (the locale argument is ignored: there is one
// user). Returns FALSE with the last error set for another item or a missing text.
BOOL SetLocaleInfoA(LCID locale, LCTYPE type, const char* data);
// Copies the user's short date, long date or time format with its terminating zero into data;
// returns the characters copied including the zero, the size needed when size is 0, and 0 with
// the last error set when the buffer is too small or the item unknown.
int GetLocaleInfoA(LCID locale, LCTYPE type, char* data, int size);

} // namespace win32
