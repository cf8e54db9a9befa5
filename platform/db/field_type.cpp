/*
 * Builds the column SQL for a field and converts values between the program's form and the stored
 * form. The declared type names and sizes that columnDefinition writes are the ones typeOfDeclared
 * and sizeOfDeclared recognize, so both sides must change together. A value to be written goes
 * through toStored first; requireFieldRules then judges the converted value, and fromStored turns
 * what is read back into the program's types. An empty type means a column with no known field
 * type, whose values pass through unchanged.
 */
#include "platform/db/field_type.h"

#include "platform/core/locale_number.h"
#include "platform/core/timestamp.h"
#include "platform/core/user_locale.h"
#include "platform/db/jet_error.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace db {

QString quotedName(const QString& name) {
    // The pattern admits no double quote, so the name can be put between quotes without escaping.
    // columnDefinition relies on this too when it puts the bare name into constraint names.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        raiseJet(JetFailure::InvalidSql, name);
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString columnDefinition(const FieldDef& field) {
    const QString q = quotedName(field.name);
    // The check names tell the error mapping which rule a refused write broke.
    const auto check = [&](const QString& kind, const QString& condition) {
        // A null passes each check, so no field is required. A text field Code of size 2 gets,
        // among others, CONSTRAINT "size:Code" CHECK ("Code" IS NULL OR (length("Code") <= 2)).
        return QStringLiteral(" CONSTRAINT \"%1:%2\" CHECK (%3 IS NULL OR (%4))")
            .arg(kind, field.name, q, condition);
    };
    switch (field.type) {
    // SQLite integers hold 64 bits, so the column type alone would admit values that fromStored
    // cannot return in an int; the range check keeps them out.
    case dbLong:
        return q + QStringLiteral(" INTEGER") +
               check(QStringLiteral("type"), QStringLiteral("typeof(%1) = 'integer'").arg(q)) +
               check(QStringLiteral("range"),
                     QStringLiteral("%1 BETWEEN -2147483648 AND 2147483647").arg(q));
    case dbDouble:
        return q + QStringLiteral(" DOUBLE") +
               check(QStringLiteral("type"), QStringLiteral("typeof(%1) = 'real'").arg(q));
    // DATETIME has numeric affinity in SQLite, which turns a real without a fraction into an
    // integer: 45000.0 is kept as 45000, while 45000.5 stays real. Both storage classes must
    // therefore pass.
    case dbDate:
        return q + QStringLiteral(" DATETIME") +
               check(QStringLiteral("type"),
                     QStringLiteral("typeof(%1) IN ('real', 'integer')").arg(q));
    case dbText:
    case dbMemo: {
        QString definition =
            q + (field.type == dbText ? QStringLiteral(" VARCHAR(%1)").arg(field.size)
                                      : QStringLiteral(" LONGTEXT"));
        // Text affinity turns numbers into text before the check runs, so this refuses blobs.
        definition += check(QStringLiteral("type"), QStringLiteral("typeof(%1) = 'text'").arg(q));
        definition += check(QStringLiteral("empty"), QStringLiteral("length(%1) > 0").arg(q));
        if (field.type == dbText)
            definition += check(QStringLiteral("size"),
                                QStringLiteral("length(%1) <= %2").arg(q).arg(field.size));
        return definition;
    }
    }
    // A type outside the enumeration gives a bare column name, with no declared type and no
    // checks.
    return q;
}

std::optional<DataType> typeOfDeclared(const char* declaredType) {
    if (!declaredType)
        return std::nullopt;
    // Upper case makes the comparison ignore case. VARCHAR is matched by its beginning because the
    // size follows it; the other names must match whole, so REAL or TEXT gives no field type.
    const QString type = QString::fromLatin1(declaredType).toUpper();
    if (type == QLatin1String("INTEGER"))
        return dbLong;
    if (type == QLatin1String("DOUBLE"))
        return dbDouble;
    if (type == QLatin1String("DATETIME"))
        return dbDate;
    if (type.startsWith(QLatin1String("VARCHAR")))
        return dbText;
    if (type == QLatin1String("LONGTEXT"))
        return dbMemo;
    return std::nullopt;
}

int sizeOfDeclared(const char* declaredType) {
    static const QRegularExpression sized(QStringLiteral("\\((\\d+)\\)"));
    const QRegularExpressionMatch match =
        sized.match(QString::fromLatin1(declaredType ? declaredType : ""));
    // Digits too large for an int also give 0, which requireFieldRules takes as no limit.
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

void requireFieldRules(const QVariant& stored, std::optional<DataType> type, int size,
                       const QString& field) {
    // An empty type differs from both text types, so computed columns leave here, as do nulls and
    // numbers.
    if ((type != dbText && type != dbMemo) || stored.isNull())
        return;
    const QString text = stored.toString();
    if (text.isEmpty())
        raiseJet(JetFailure::ZeroLengthString, field);
    // With size 2, "AB" passes and "ABC" fails. The failure takes no argument because its text
    // names no field.
    if (type == dbText && size > 0 && text.size() > size)
        raiseJet(JetFailure::FieldTooSmall);
}

QVariant fromStored(const QVariant& stored, std::optional<DataType> type) {
    if (stored.isNull() || !type)
        return stored;
    switch (*type) {
    case dbLong:
        return QVariant(static_cast<int>(stored.toLongLong()));
    case dbDouble:
        return QVariant(stored.toDouble());
    // Reading as a double covers both storage classes of a date column, whole days kept as
    // integers included.
    case dbDate:
        return QVariant(rt::FromTimeStamp(stored.toDouble()));
    case dbText:
    case dbMemo:
        return QVariant(stored.toString());
    }
    return stored;
}

namespace {

double numberOf(const QVariant& value) {
    switch (value.typeId()) {
    // True counts as -1, so Bool needs its own case: the variant's own conversion would give 1.
    case QMetaType::Bool:
        return value.toBool() ? -1.0 : 0.0;
    case QMetaType::QString: {
        bool ok = false;
        // QString reads numbers in the C locale whatever the user's settings: "1.5" is a number,
        // "1,5" a type mismatch.
        const double number = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            raiseAccess(kTypeMismatch);
        return number;
    }
    case QMetaType::QDateTime:
        return rt::ToTimeStamp(value.toDateTime());
    default: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            raiseAccess(kTypeMismatch);
        return number;
    }
    }
}

// Gives an empty format when the locale call returns 0 or less.
QString userFormat(win32::LCTYPE item) {
    char format[128] = {};
    return win32::GetLocaleInfoA(win32::LOCALE_USER_DEFAULT, item, format, sizeof format) > 0
               ? QString::fromLatin1(format)
               : QString();
}

// The user's format comes first and decides ambiguous texts: under dd/MM/yyyy, 03/04/2024 is 3
// April. The ISO form is the fallback.
std::optional<QDate> dateOfText(const QString& text) {
    for (const QString& format :
         {userFormat(win32::LOCALE_SSHORTDATE), QStringLiteral("yyyy-MM-dd")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

std::optional<QTime> timeOfText(const QString& text) {
    for (const QString& format : {userFormat(win32::LOCALE_STIMEFORMAT), QStringLiteral("H:mm:ss"),
                                  QStringLiteral("H:mm")}) {
        const QTime time = QTime::fromString(text, format);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

// A date, a time or both, as texts in the user's formats; a time alone lies on the epoch's day.
double timeStampOfText(const QString& value) {
    const QString text = value.trimmed();
    // The first blank parts date from time, and then both halves must be valid: "2024-03-01 noon"
    // fails. Without a blank the whole text is tried as either, and a date wins over a time.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const auto date = dateOfText(blank < 0 ? text : text.left(blank));
    const auto time = timeOfText(blank < 0 ? text : text.mid(blank + 1).trimmed());
    if (blank >= 0 && date && time)
        return rt::ToTimeStamp(QDateTime(*date, *time));
    if (blank < 0 && date)
        return rt::ToTimeStamp(QDateTime(*date, QTime(0, 0)));
    // The result is the fraction of a day: 18:00 is 64800000 ms of 86400000, which gives 0.75.
    if (blank < 0 && time)
        return time->msecsSinceStartOfDay() / 86400000.0;
    raiseAccess(kTypeMismatch);
}

double timeStampOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return timeStampOfText(value.toString());
    case QMetaType::QDateTime:
        return rt::ToTimeStamp(value.toDateTime());
    case QMetaType::QDate:
        return rt::ToTimeStamp(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QTime:
        // A time alone is a time on the epoch's day.
        return value.toTime().msecsSinceStartOfDay() / 86400000.0;
    // A number is taken as a time stamp already. Texts never get here, so they are read as dates
    // or times and not as numbers.
    default:
        return numberOf(value);
    }
}

} // namespace

// Converts only; length and emptiness of a text are left to requireFieldRules.
QVariant toStored(const QVariant& value, std::optional<DataType> type) {
    if (value.isNull() || !value.isValid())
        return QVariant();
    if (!type)
        return value;
    // A number for a number or date field and a text for a text field are stored as they are.
    const bool asStored =
        (value.typeId() == QMetaType::Double && (*type == dbDouble || *type == dbDate)) ||
        (value.typeId() == QMetaType::QString && (*type == dbText || *type == dbMemo));
    if (asStored)
        return value;
    switch (*type) {
    case dbLong: {
        // Whole numbers round half to even, as the engine converts them.
        const double rounded = std::nearbyint(numberOf(value));
        // The range is tested after rounding and before the cast: 2147483647.4 rounds down and
        // fits, while 2147483647.5 rounds to 2147483648 and overflows.
        if (rounded < std::numeric_limits<qint32>::min() ||
            rounded > std::numeric_limits<qint32>::max())
            raiseJet(JetFailure::NumericOverflow);
        return QVariant(static_cast<qlonglong>(rounded));
    }
    case dbDouble:
        return QVariant(numberOf(value));
    case dbDate:
        return QVariant(timeStampOf(value));
    case dbText:
    case dbMemo:
        // The number is written with at most 15 significant digits and a decimal point, not the
        // user's separator.
        if (value.typeId() == QMetaType::Double)
            return QVariant(
                QString::number(LocaleNumber::writableInFifteenDigits(value.toDouble()), 'g', 15));
        // Other types take the variant's own text, so a Bool becomes "true" or "false", not -1 or
        // 0.
        return QVariant(value.toString());
    }
    return value;
}

} // namespace db
