#include "app/acquisition/statistics.h"

#include "platform/core/format_pattern.h"
#include "platform/core/locale_number.h"
#include "platform/db/recordset.h"

#include <cmath>

using L = StatisticsLabel;

namespace {

// A figure as shown: formatted by the mass format; a query column without a value stays blank.
QString shown(const QVariant& value, const QString& format) {
    return value.isNull() ? QString() : FormatPattern(value.toDouble(), format);
}

double readBack(const StatisticsLabels& labels, StatisticsLabel label) {
    return LocaleNumber::toDouble(labels.caption(label));
}

} // namespace

namespace Module1 {

void ObliczStatystyki(const ProgramState& state, DataControls& controls, StatisticsLabels& labels) {
    const QString& format = state.MasaFormat;
    db::Recordset aggregate;
    aggregate.Open(controls.Adodc2.RecordSource(), controls.Adodc2.ConnectionString(),
                   db::adOpenDynamic, db::adLockOptimistic);
    labels.setCaption(L::lblLiczba, aggregate.Fields(QStringLiteral("ilosc")).toString());
    labels.setCaption(L::lblMax, shown(aggregate.Fields(QStringLiteral("maksimum")), format));
    labels.setCaption(L::lblMin, shown(aggregate.Fields(QStringLiteral("minimum")), format));
    labels.setCaption(L::lblOStd, shown(aggregate.Fields(QStringLiteral("odchylenie")), format));
    labels.setCaption(L::lblSrednia, shown(aggregate.Fields(QStringLiteral("srednia")), format));
    const std::int32_t n = controls.Adodc1.recordset()->RecordCount();
    labels.setCaption(L::lblEWar, FormatPattern(Funkcje::EstymatorWariancji(n, labels), format));
    labels.setCaption(L::lblEOdch, FormatPattern(std::sqrt(readBack(labels, L::lblEWar)), format));
    double meanDeviation = 0;
    const double squares = Funkcje::Odchylenia(meanDeviation, state, labels);
    labels.setCaption(L::lblOKwadrat, FormatPattern(squares, format));
    labels.setCaption(L::lblOSrenie, FormatPattern(meanDeviation, format));
    const double s = readBack(labels, L::lblOStd);
    labels.setCaption(L::lblWar, FormatPattern(s * s, format));
    labels.setCaption(L::lblSuma, shown(aggregate.Fields(QStringLiteral("suma")), format));
    aggregate.Close();
}

void WyczyscStatystyki(StatisticsLabels& labels) {
    for (const StatisticsLabel label :
         {L::lblEOdch, L::lblEWar, L::lblLiczba, L::lblMax, L::lblMin, L::lblOKwadrat,
          L::lblOSrenie, L::lblOStd, L::lblSrednia, L::lblWar, L::lblSuma})
        labels.setCaption(label, QString());
}

} // namespace Module1

namespace Funkcje {

double Odchylenia(double& sredniaOdchylka, const ProgramState& state,
                  const StatisticsLabels& labels) {
    const double m = readBack(labels, L::lblSrednia);
    const std::vector<double>& masses = state.Wartosci.items();
    double sumSquares = 0;
    double sumAbsolute = 0;
    for (const double mass : masses) {
        const double d = mass - m;
        sumSquares += d * d;
        sumAbsolute += std::fabs(d);
    }
    sredniaOdchylka = masses.empty() ? 0 : (1.0 / static_cast<double>(masses.size())) * sumAbsolute;
    return sumSquares;
}

double EstymatorWariancji(std::int32_t n, const StatisticsLabels& labels) {
    // The shown deviation is read only when there is one: a blank label is no number.
    if (labels.caption(L::lblOStd).isEmpty() || n == 1)
        return 0;
    const double s = readBack(labels, L::lblOStd);
    return s * (static_cast<double>(n) / (n - 1)) * s;
}

} // namespace Funkcje

void Statistics::ObliczStatystyki() {
    Module1::ObliczStatystyki(m_state, m_controls, m_labels);
}

void Statistics::WyczyscStatystyki() {
    Module1::WyczyscStatystyki(m_labels);
}

void Statistics::Check1_Click(bool ticked) {
    const db::Recordset* rows = m_controls.Adodc1.recordset();
    if (ticked && rows && rows->RecordCount() > 1)
        ObliczStatystyki();
}
