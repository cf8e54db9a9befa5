/*
 * Holds one item of a series and derives its running sums, differences and rate of change from the
 * item before it. SetSeria comes first and reads the predecessor's totals, so items must be set up
 * in key order. Seria_WeightedMetering then tests the rate against the series' average and
 * deviation, which needs the series pointer SetSeria stored.
 */
#include "app/series/c_pomiar.h"

#include "app/series/c_seria.h"
#include "platform/core/date_text.h"
#include "platform/core/decimal.h"
#include "platform/core/format_pattern.h"
#include "platform/core/leading_number.h"
#include "platform/core/locale_number.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Time stamps count days from 30 December 1899.
const QDate kDayZero(1899, 12, 30);

} // namespace

// Keys count from 1, so the key is also the number of values summed: key "3" with a sum of 6 gives
// 2.
double cPomiar::ValuesAverage() const {
    return m_SumValues / LeadingNumber(m_Key);
}

rt::Currency cPomiar::CurrStdDev() const {
    return rt::Currency::fromDouble(m_CurrStdDev);
}

void cPomiar::setCurrStdDev(rt::Currency value) {
    m_CurrStdDev = value.toDouble();
}

QString cPomiar::ToString(int Variable) const {
    const QString pattern = QStringLiteral("#0.000000");
    switch (Variable) {
    case 0:
        return FormatPattern(Value(), pattern);
    case 1:
        return FormatPattern(SumValues(), pattern);
    case 2:
        return FormatPattern(DiffTime(), pattern);
    default:
        return {};
    }
}

void cPomiar::SetSeria(cSeria& oSeria, const QString& sKey, double vValue, const QString& sTime) {
    m_Key = sKey;
    m_Value = rt::RoundTo15Digits(vValue);
    m_Time = sTime;
    m_Seria = &oSeria;
    // Key "3" looks up "2". A null result marks an item without predecessor, whose sums start from
    // zero.
    m_ParentPomiar = oSeria.Pomiar(LocaleNumber::toText(LocaleNumber::toDouble(m_Key) - 1));

    double sumValues = 0;
    double sumTimes = 0;
    if (m_ParentPomiar != nullptr) {
        sumValues = m_ParentPomiar->SumValues();
        sumTimes = m_ParentPomiar->SumTimes();
        m_DiffValue = rt::RoundTo15Digits(m_Value - m_ParentPomiar->Value());
        m_DiffTime = rt::RoundTo15Digits(TimeDiffSeconds(sTime));
    }
    m_SumValues = rt::RoundTo15Digits(sumValues + m_Value);
    m_SumTimes = rt::RoundTo15Digits(sumTimes + m_DiffTime);
    // Without elapsed time there is no rate, so 0 stands in and the division by zero is avoided; a
    // change of 0.5 in 2 s gives 0.25.
    m_IncrementRatio =
        m_DiffTime != 0 && m_DiffValue != 0 ? rt::RoundTo15Digits(m_DiffValue / m_DiffTime) : 0;
}

void cPomiar::Seria_WeightedMetering(const cPomiar&) {
    CheckInStdDev();
}

void cPomiar::CheckInStdDev() {
    m_InStdDev = false;
    const rt::Currency average = m_Seria->RationsAverange();
    // Half the deviation goes to each side, so the band is one deviation wide: average 2 and
    // deviation 1 accept 1.5 to 2.5, both ends included.
    const rt::Currency half = rt::Currency::fromDouble(m_Seria->RationsStdDev() / 2);
    const double upper = (average + half).toDouble();
    const double lower = (average - half).toDouble();
    m_InStdDev = lower <= m_IncrementRatio && m_IncrementRatio <= upper;
}

double cPomiar::TimeDiffSeconds(const QString& sTime) const {
    // Needs a predecessor; SetSeria calls this only when there is one. From 23:59:50 to 00:00:10
    // the difference is negative, and the added day turns it into 20 s.
    double days = DateTimeValue(sTime) - DateTimeValue(m_ParentPomiar->Time());
    // Two times of day without dates that cross midnight: one day added, once.
    if (days < 0)
        days += 1;
    return DaysToSeconds(days);
}

double cPomiar::DaysToSeconds(double days) {
    // Formatting and reading back rounds to hundredths of a second, both steps using the user's
    // locale.
    return LocaleNumber::toDouble(
        FormatPattern(rt::RoundTo15Digits(days * kSecondsPerDay), QStringLiteral("#0.00")));
}

double cPomiar::DateTimeValue(const QString& text) {
    const rt::DateTimeText read = rt::ReadDateTimeText(text);
    // A missing part counts as zero: "12:00" alone gives 0.5, and a date alone means its midnight.
    const double date = read.date ? static_cast<double>(kDayZero.daysTo(*read.date)) : 0.0;
    const double time =
        read.time ? read.time->msecsSinceStartOfDay() / (kSecondsPerDay * 1000.0) : 0.0;
    return date + time;
}
