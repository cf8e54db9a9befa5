#include "platform/core/locale_number.h"

#include "platform/core/runtime_error.h"
#include "platform/core/user_locale.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace LocaleNumber {

namespace {

template <typename Whole> Whole roundToWhole(double value) {
    // nearbyint rounds in the current mode, which is to nearest with ties to even.
    const double rounded = std::nearbyint(value);
    // Checked after rounding, as the cast is undefined outside the range: for 16 bits 32767.4
    // passes and 32767.5 overflows. The negated test also catches NaN, whose comparisons are
    // false.
    if (!(rounded >= std::numeric_limits<Whole>::min() &&
          rounded <= std::numeric_limits<Whole>::max()))
        rt::raise(rt::kOverflow);
    return static_cast<Whole>(rounded);
}

} // namespace

double toDouble(const QString& text) {
    // Grouping separators count wherever they stand in the whole part, as typed by the user.
    const QLocale locale = rt::UserLocale();
    const QString trimmed = text.trimmed();
    const qsizetype pointAt = trimmed.indexOf(locale.decimalPoint());
    const qsizetype wholeLength = pointAt < 0 ? trimmed.size() : pointAt;
    // Grouping separators are dropped only before the decimal point; one after it is left for the
    // locale's conversion to judge.
    const QString number =
        trimmed.left(wholeLength).remove(locale.groupSeparator()) + trimmed.mid(wholeLength);
    bool ok = false;
    const double value = locale.toDouble(number, &ok);
    if (!ok || !std::isfinite(value))
        rt::raise(rt::kTypeMismatch);
    return value;
}

std::int16_t toInteger(double value) {
    return roundToWhole<std::int16_t>(value);
}

std::int16_t toInteger(const QString& text) {
    return toInteger(toDouble(text));
}

std::int32_t toLong(double value) {
    return roundToWhole<std::int32_t>(value);
}

std::int32_t toLong(const QString& text) {
    return toLong(toDouble(text));
}

double writableInFifteenDigits(double value) {
    // The largest double would round up to 1.79769313486232E+308, which no double holds.
    // Infinities are brought down to this limit as well.
    constexpr double kLargestWritten = 1.79769313486231e308;
    return std::clamp(value, -kLargestWritten, kLargestWritten);
}

QString toText(double value) {
    // Negative zero compares equal to 0.0, so it is written without a sign.
    if (value == 0.0)
        return QStringLiteral("0");
    QString text = QString::number(writableInFifteenDigits(value), 'g', 15).toUpper();
    text.replace(u'.', rt::UserLocale().decimalPoint());
    return text;
}

} // namespace LocaleNumber
