/*
 * Keeps the settings of cycle work as text and converts them for use. A period is a text in
 * seconds: one routine turns it into half-second ticks, another into a time label, and a third
 * corrects an entered text before it is used. That check runs the label routine as a trial, so a
 * period it accepts can also be shown. The cycle's first window comes from a table and goes into
 * the program state.
 */
#include "app/acquisition/cycle_settings.h"

#include "app/core/program_state.h"

#include "platform/core/leading_number.h"
#include "platform/core/locale_number.h"
#include "platform/core/runtime_error.h"
#include "platform/core/timestamp.h"
#include "platform/core/user_locale.h"
#include "platform/db/data_control.h"
#include "platform/db/recordset.h"
#include "platform/profile/app_setting.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace CycleSettings {

namespace {

constexpr double kShortestPeriod = 0.5;
// The label builds a time from whole hours, which it counts in 16 bits.
constexpr std::int64_t kLargestHours = 32767;

QString decimalSeparator() {
    return rt::UserLocale().decimalPoint();
}

} // namespace

QString read(const ProgramState& state, const QString& key) {
    return AppSetting::read(state.AppTitle, QString::fromUtf16(kSection), key);
}

void save(const ProgramState& state, const QString& key, const QString& value) {
    AppSetting::save(state.AppTitle, QString::fromUtf16(kSection), key, value);
}

// Takes a comma or a point whatever the locale, so "2,5" and "2.5" both give 2.5.
double settingNumber(const QString& text) {
    return LeadingNumber(QString(text).replace(u',', u'.'));
}

// Two ticks to the second: "2,5" gives 5. Clamping before the conversion keeps a huge entry within
// the 32-bit result.
std::int32_t PeriodTicks(const QString& timerText) {
    constexpr double kLargest = std::numeric_limits<std::int32_t>::max();
    constexpr double kSmallest = std::numeric_limits<std::int32_t>::min();
    return LocaleNumber::toLong(std::clamp(2 * settingNumber(timerText), kSmallest, kLargest));
}

double CycleSwitch(const ProgramState& state) {
    return LeadingNumber(read(state, QString::fromUtf16(kCyklKey)));
}

bool CycleWorkOn(const ProgramState& state) {
    return CycleSwitch(state) == 1;
}

QString CheckedPeriodText(const QString& text) {
    const QString shortest = LocaleNumber::toText(kShortestPeriod);
    try {
        QString checked = LocaleNumber::toText(settingNumber(text));
        // A whole number below one second.
        if (checked.startsWith(u'0') && !checked.contains(decimalSeparator()))
            checked = shortest;
        if (LocaleNumber::toDouble(checked) < kShortestPeriod)
            checked = shortest;
        // Called only for its error: 200000000 seconds is 55555 hours, above the label's limit, so
        // the handler below returns the shortest period instead.
        PeriodLabelText(checked);
        return checked;
    } catch (const rt::RuntimeError&) {
        return shortest;
    }
}

// Expects the locale's decimal separator, as CheckedPeriodText writes it. With a comma locale
// "90,5" becomes the time for 90 seconds with ",5" appended.
QString PeriodLabelText(const QString& text) {
    const QString separator = decimalSeparator();
    const bool fraction = text.contains(separator);
    const double seconds = std::trunc(LeadingNumber(QString(text).replace(separator, QStringLiteral("."))));
    const std::int64_t whole = LocaleNumber::toLong(seconds);
    if (whole / 3600 > kLargestHours)
        rt::raise(rt::kOverflow);
    // A time stamp counts in days, hence the division by the seconds of a day.
    const QDateTime stamp = rt::FromTimeStamp(static_cast<double>(whole) / 86400.0);
    // The time of the stamp is rounded to the millisecond, so whole seconds come back whole.
    QString label = rt::GeneralDateText(stamp);
    if (fraction)
        label += separator + u'5';
    return label;
}

void LoadFirstCycleWindow(ProgramState& state, db::DataControl& Adodc4) {
    db::Recordset* windows = Adodc4.recordset();
    // Without a row the range already in the state stays.
    if (windows == nullptr || windows->RecordCount() == 0)
        return;
    windows->MoveFirst();
    state.CyklZakres(1) = LocaleNumber::toLong(windows->Fields(0).toDouble());
    state.CyklZakres(2) = LocaleNumber::toLong(windows->Fields(1).toDouble());
}

} // namespace CycleSettings
