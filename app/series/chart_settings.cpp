/*
 * Turns the chart's stored texts into numbers and into the query for its rows. Nothing is cached
 * here: each call asks AppSetting again, so a saved change counts from the next call on.
 */
#include "app/series/chart_settings.h"

#include "app/core/program_state.h"
#include "platform/core/leading_number.h"
#include "platform/profile/app_setting.h"

#include <cmath>
#include <limits>

namespace ChartSettings {

QString text(const ProgramState& state, const QString& key) {
    return AppSetting::read(state.AppTitle, kSection, key);
}

void save(const ProgramState& state, const QString& key, const QString& value) {
    AppSetting::save(state.AppTitle, kSection, key, value);
}

double number(const ProgramState& state, const QString& key) {
    return LeadingNumber(text(state, key));
}

double decimal(const ProgramState& state, const QString& key) {
    // A stored "2,5" becomes "2.5" before parsing, while number() hands the comma to LeadingNumber
    // as it stands.
    return LeadingNumber(text(state, key).replace(QLatin1Char(','), QLatin1Char('.')));
}

bool lastWeighings(const ProgramState& state) {
    return number(state, kLiczba) == 1;
}

int lastCount(const QString& liczbaPom) {
    // The default rounding mode rounds half to even.
    const double count = std::nearbyint(LeadingNumber(liczbaPom));
    // Written as a negated comparison so that NaN also ends here; the upper bound keeps the cast
    // to int defined. "2.5" gives 2 and "3.5" gives 4.
    if (!(count >= 0) || count > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(count);
}

QString chartRowsQuery(bool lastWeighings, int count) {
    if (!lastWeighings)
        return QStringLiteral("select lptekst, masa from pomiary;");
    return QStringLiteral("select top ") + QString::number(count) +
           QStringLiteral(" lptekst, masa from pomiary ") + QStringLiteral("order by godzina desc");
}

QString chartRowsQuery(const ProgramState& state) {
    return chartRowsQuery(lastWeighings(state), lastCount(text(state, kLiczbaPom)));
}

} // namespace ChartSettings
