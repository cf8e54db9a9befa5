/*
 * Reads numbers written with either decimal separator and compares a value with a limit, turning
 * exceptions into a fixed answer.
 */
#include "app/acquisition/number_checks.h"

#include "platform/core/leading_number.h"
#include "platform/core/locale_number.h"

#include <exception>

namespace INI {

namespace {
// The text is taken by value because replace changes it in place.
double pointNumber(QString text) {
    return LeadingNumber(text.replace(u',', u'.'));
}
} // namespace

QString NormalizeNumber(const QString& text) {
    try {
        QString number = text;
        // "12,5%" becomes "12.5" before its leading number is read.
        number.replace(u',', u'.').remove(u'%');
        return LocaleNumber::toText(LeadingNumber(number));
    } catch (const std::exception&) {
        return QStringLiteral("0");
    }
}

bool CheckLimit(std::int16_t enabled, const QString& value, const QString& limit,
                const QString& comparison) {
    try {
        // The comparison is strict: a value equal to its limit gives false.
        if (comparison == u">")
            return enabled != 0 && pointNumber(value) > pointNumber(limit);
        if (comparison == u"<")
            return enabled != 0 && pointNumber(value) < pointNumber(limit);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace INI
