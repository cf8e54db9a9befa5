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
    // Four interleaved partial sums: an addition no longer waits for the one before, which
    // makes the pass over a long series faster (it is then bound by reading the masses).
    double squares0 = 0, squares1 = 0, squares2 = 0, squares3 = 0;
    double absolutes0 = 0, absolutes1 = 0, absolutes2 = 0, absolutes3 = 0;
    const double* mass = masses.data();
    const std::size_t count = masses.size();
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const double d0 = mass[i] - m;
        const double d1 = mass[i + 1] - m;
        const double d2 = mass[i + 2] - m;
        const double d3 = mass[i + 3] - m;
        squares0 += d0 * d0;
        squares1 += d1 * d1;
        squares2 += d2 * d2;
        squares3 += d3 * d3;
        absolutes0 += std::fabs(d0);
        absolutes1 += std::fabs(d1);
        absolutes2 += std::fabs(d2);
        absolutes3 += std::fabs(d3);
    }
    for (; i < count; ++i) {
        const double d = mass[i] - m;
        squares0 += d * d;
        absolutes0 += std::fabs(d);
    }
    const double sumSquares = (squares0 + squares1) + (squares2 + squares3);
    const double sumAbsolute = (absolutes0 + absolutes1) + (absolutes2 + absolutes3);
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
