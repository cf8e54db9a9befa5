/*
 * Fills the statistics labels from one row of aggregates and from the masses held in memory. The
 * labels also serve as working storage: the estimators, the variance and the deviations read back
 * captions written earlier, so they inherit the rounding of the mass format and depend on the
 * order of the calls. The Statistics class binds these free functions to one state, one set of
 * data controls and one set of labels.
 */
#include "app/acquisition/statistics.h"

#include "platform/core/format_pattern.h"
#include "platform/core/locale_number.h"
#include "platform/db/recordset.h"

#include <cmath>
#include <cstring>

using L = StatisticsLabel;

namespace {

// A figure as shown: formatted by the mass format; a query column without a value stays blank.
QString shown(const QVariant& value, const QString& format) {
    // A null QVariant converts to 0, which would look like a real figure.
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
    // The count comes from the rows of Adodc1, not from the "ilosc" column shown above.
    const std::int32_t n = controls.Adodc1.recordset()->RecordCount();
    // EstymatorWariancji reads lblOStd, so that label must be set before this call; lblEWar must
    // in turn be set before its root is taken. With n = 5 and a shown deviation of 2, the variance
    // is 2 * 1.25 * 2 = 5 and its root about 2.236.
    labels.setCaption(L::lblEWar, FormatPattern(Funkcje::EstymatorWariancji(n, labels), format));
    labels.setCaption(L::lblEOdch, FormatPattern(std::sqrt(readBack(labels, L::lblEWar)), format));
    double meanDeviation = 0;
    // This call needs lblSrednia already written, and it fills meanDeviation for the label set
    // after lblOKwadrat.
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
    // The mean is the rounded one on the label, so the deviations are taken from the figure the
    // user sees.
    const double m = readBack(labels, L::lblSrednia);
    const std::vector<double>& masses = state.Wartosci.items();
    // Four interleaved partial sums, held two by two in vector lanes: an addition no longer
    // waits for the one before, and two run in one instruction, which makes the pass over a
    // long series twice as fast as four plain sums (it is then bound by reading the masses).
    using Lanes = double __attribute__((vector_size(16)));
    using LaneBits = long long __attribute__((vector_size(16)));
    // Clearing the top bit of a double removes its sign, which gives the absolute value without a
    // branch.
    const LaneBits withoutSign = {0x7fffffffffffffffLL, 0x7fffffffffffffffLL};
    const Lanes mean = {m, m};
    Lanes squaresLow{}, squaresHigh{}, absolutesLow{}, absolutesHigh{};
    const double* mass = masses.data();
    const std::size_t count = masses.size();
    std::size_t i = 0;
    // With 10 masses, two rounds take the first 8 and the loop below takes the last 2. With fewer
    // than 4 this loop does not run.
    for (; i + 4 <= count; i += 4) {
        Lanes low, high;
        // memcpy loads the pair without requiring the 16-byte alignment that a Lanes pointer would
        // imply.
        std::memcpy(&low, mass + i, sizeof low);
        std::memcpy(&high, mass + i + 2, sizeof high);
        const Lanes dLow = low - mean;
        const Lanes dHigh = high - mean;
        squaresLow += dLow * dLow;
        squaresHigh += dHigh * dHigh;
        absolutesLow += reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(dLow) & withoutSign);
        absolutesHigh += reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(dHigh) & withoutSign);
    }
    // The leftover masses are added to the first lane's sums; the other three lanes join in the
    // totals below.
    double squares0 = squaresLow[0];
    double absolutes0 = absolutesLow[0];
    for (; i < count; ++i) {
        const double d = mass[i] - m;
        squares0 += d * d;
        absolutes0 += std::fabs(d);
    }
    // Floating-point addition depends on its order, so regrouping these sums can change the last
    // digits of the result.
    const double sumSquares = (squares0 + squaresLow[1]) + (squaresHigh[0] + squaresHigh[1]);
    const double sumAbsolute =
        (absolutes0 + absolutesLow[1]) + (absolutesHigh[0] + absolutesHigh[1]);
    // An empty series would otherwise divide by zero.
    sredniaOdchylka = masses.empty() ? 0 : (1.0 / static_cast<double>(masses.size())) * sumAbsolute;
    return sumSquares;
}

double EstymatorWariancji(std::int32_t n, const StatisticsLabels& labels) {
    // The shown deviation is read only when there is one: a blank label is no number.
    if (labels.caption(L::lblOStd).isEmpty() || n == 1)
        return 0;
    const double s = readBack(labels, L::lblOStd);
    // The cast keeps the quotient fractional: for n = 5 it is 1.25, where integer division would
    // give 1.
    return s * (static_cast<double>(n) / (n - 1)) * s;
}

} // namespace Funkcje

void Statistics::ObliczStatystyki() {
    // The Module1 qualifier is needed: the unqualified name would find this member function first.
    Module1::ObliczStatystyki(m_state, m_controls, m_labels);
}

void Statistics::WyczyscStatystyki() {
    Module1::WyczyscStatystyki(m_labels);
}

void Statistics::Check1_Click(bool ticked) {
    const db::Recordset* rows = m_controls.Adodc1.recordset();
    // The recordset pointer can be null, so it is tested before its rows are counted.
    if (ticked && rows && rows->RecordCount() > 1)
        ObliczStatystyki();
}
