/*
 * Turns dates and times into text by formats the user can change, and keeps those formats in a
 * small text file. A format is looked up by item: userFormat searches the cached lines of the file
 * and falls back to defaultFormat, which asks UserLocale for the date formats. The text functions
 * pass the result to a DatePattern, while GetLocaleInfoA hands it out as ANSI text. SetLocaleInfoA
 * goes the other way through storeUserFormat, which rewrites the file and then the cache. The
 * chosen locale and the cached lines are shared by the whole process.
 */
#include "platform/core/user_locale.h"

#include "platform/core/ansi_text.h"
#include "platform/core/config_folder.h"
#include "platform/core/format_pattern.h"
#include "platform/core/last_error.h"
#include "platform/core/timestamp.h"
#include "platform/core/whole_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

std::optional<QLocale>& chosenLocale() {
    static std::optional<QLocale> locale;
    return locale;
}

// The formats file holds one "name=format" line per format the user has set.
QString formatsFilePath() {
    return rt::UserConfigFolder() + QStringLiteral("/Pomiar/locale.conf");
}

// The name doubles as the key in the formats file, and an empty result marks an item not kept
// here, which GetLocaleInfoA uses as its test.
QString itemName(win32::LCTYPE type) {
    switch (type) {
    case win32::LOCALE_SSHORTDATE:
        return QStringLiteral("sShortDate");
    case win32::LOCALE_SLONGDATE:
        return QStringLiteral("sLongDate");
    case win32::LOCALE_STIMEFORMAT:
        return QStringLiteral("sTimeFormat");
    default:
        return {};
    }
}

QString defaultFormat(win32::LCTYPE type) {
    switch (type) {
    case win32::LOCALE_SSHORTDATE:
        return rt::UserLocale().dateFormat(QLocale::ShortFormat);
    case win32::LOCALE_SLONGDATE:
        return rt::UserLocale().dateFormat(QLocale::LongFormat);
    default:
        return QStringLiteral("HH:mm:ss");
    }
}

// The formats file's lines, read once per file: dates are turned into text row by row, and only
// SetLocaleInfoA changes the file while the program runs.
struct FormatLines {
    QString path;
    QStringList lines;
};

FormatLines& cachedFormatLines() {
    static FormatLines cache;
    return cache;
}

const QStringList& readFormatLines() {
    FormatLines& cache = cachedFormatLines();
    const QString path = formatsFilePath();
    // The cache starts with no path, so the first call reads the file. A file that cannot be
    // opened is remembered as no lines and not tried again while the path stays the same.
    if (cache.path != path) {
        cache.path = path;
        QFile file(path);
        cache.lines = file.open(QIODevice::ReadOnly)
                          ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                          : QStringList();
    }
    return cache.lines;
}

QString userFormat(win32::LCTYPE type) {
    // With the "=" in the prefix only the whole name matches: "sShortDate=dd.MM.yyyy" gives
    // "dd.MM.yyyy". The first matching line counts.
    const QString prefix = itemName(type) + u'=';
    for (const QString& line : readFormatLines()) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return defaultFormat(type);
}

// The time stamps' day zero, which a general date leaves out.
const QDate kDayZero(1899, 12, 30);

QString textByUserFormat(win32::LCTYPE type, const QDate& date, const QTime& time) {
    QString text;
    DatePattern(userFormat(type)).appendTo(text, date, time);
    return text;
}

bool storeUserFormat(win32::LCTYPE type, const QString& format) {
    const QString prefix = itemName(type) + u'=';
    const QString entry = prefix + format;
    // A working copy: the cache must keep its old lines if a later step fails.
    QStringList lines = readFormatLines();
    const auto kept = std::find_if(lines.begin(), lines.end(),
                                   [&](const QString& line) { return line.startsWith(prefix); });
    // Every start sets the formats the file already holds; the file is then left alone.
    if (kept != lines.end() && *kept == entry)
        return true;
    if (kept != lines.end())
        *kept = entry;
    else
        lines.append(entry);
    // QSaveFile does not create missing folders, so they are made before the first store.
    QDir().mkpath(QFileInfo(formatsFilePath()).absolutePath());
    QSaveFile file(formatsFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((lines.join(u'\n') + u'\n').toUtf8());
    if (!rt::CommitWhole(file))
        return false;
    // Only now does the file hold the new lines, so later lookups may use them without reading it
    // again.
    cachedFormatLines().lines = lines;
    return true;
}

} // namespace

namespace rt {

QLocale UserLocale() {
    return chosenLocale().value_or(QLocale::system());
}

void setUserLocale(const QLocale& locale) {
    chosenLocale() = locale;
}

void resetUserLocale() {
    chosenLocale().reset();
}

QString ShortDateText(const QDate& date) {
    return textByUserFormat(win32::LOCALE_SSHORTDATE, date, QTime(0, 0));
}

QString LongDateText(const QDate& date) {
    return textByUserFormat(win32::LOCALE_SLONGDATE, date, QTime(0, 0));
}

QString TimeText(const QTime& time) {
    return textByUserFormat(win32::LOCALE_STIMEFORMAT, kDayZero, time);
}

QString GeneralDateText(const QDateTime& dateTime) {
    QString text;
    GeneralDateFormat().appendTo(text, dateTime.date(), dateTime.time());
    return text;
}

GeneralDateFormat::GeneralDateFormat()
    : m_shortDate(userFormat(win32::LOCALE_SSHORTDATE)),
      m_time(userFormat(win32::LOCALE_STIMEFORMAT)) {}

// A date such as 5 March 2024 gives the date alone at 00:00, and date, blank and time at 14:30.
// Day zero gives the time alone, even at midnight, so a time stamp of 0 is written as a time.
void GeneralDateFormat::appendTo(QString& text, const QDate& date, const QTime& time) const {
    const bool dayZero = date == kDayZero;
    const bool midnight = time == QTime(0, 0);
    if (!dayZero)
        m_shortDate.appendTo(text, date, QTime(0, 0));
    if (!dayZero && !midnight)
        text += u' ';
    if (dayZero || !midnight)
        m_time.appendTo(text, kDayZero, time);
}

void GeneralDateFormat::appendTo(QString& text, double timeStamp) const {
    const DateAndTime parts = DateAndTimeOf(timeStamp);
    appendTo(text, parts.date, parts.time);
}

} // namespace rt

namespace win32 {

BOOL SetLocaleInfoA(LCID, LCTYPE type, const char* data) {
    // A missing text is reported as such even when the item is wrong too. The time format can be
    // read through GetLocaleInfoA but not set here.
    if (data == nullptr || (type != LOCALE_SSHORTDATE && type != LOCALE_SLONGDATE)) {
        SetLastError(data == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_FLAGS);
        return FALSE;
    }
    if (!storeUserFormat(type, ansi::toUnicode(QByteArray(data)))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

int GetLocaleInfoA(LCID, LCTYPE type, char* data, int size) {
    if (itemName(type).isEmpty()) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    const QByteArray text = ansi::fromUnicode(userFormat(type));
    const int needed = static_cast<int>(text.size()) + 1;
    // Answered before data is checked, so a size query may pass a null buffer: "HH:mm:ss" needs 9.
    if (size == 0)
        return needed;
    if (data == nullptr || size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(data, text.constData(), static_cast<size_t>(needed));
    return needed;
}

} // namespace win32
