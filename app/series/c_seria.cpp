#include "app/series/c_seria.h"

#include "platform/core/runtime_error.h"

#include <algorithm>
#include <cmath>

cSeria::cSeria(QObject* parent) : QObject(parent) {}

cSeria::~cSeria() = default;

cPomiar& cSeria::PomiarAdd(double Value, const QString& Time) {
    auto created = std::make_unique<cPomiar>();
    created->SetSeria(*this, QString::number(Count() + 1), Value, Time);
    m_items.push_back(std::move(created));
    cPomiar& pomiar = *m_items.back();

    const double ratio = pomiar.IncrementRatio();
    m_RationsSum += ratio;
    if (ratio > m_RatioMax)
        m_RatioMax = ratio;
    if (ratio < m_RatioMin)
        m_RatioMin = ratio;
    if (Value > m_ValueMax)
        m_ValueMax = Value;
    m_RationsStdDev = CalcStdDev();
    pomiar.setCurrStdDev(rt::Currency::fromDouble(m_RationsStdDev));

    // WeightedMetering: every item of the series, the new one included, then the sinks, from a
    // copy of their list, so a sink may unadvise itself while it is notified.
    for (const auto& item : m_items)
        item->Seria_WeightedMetering(pomiar);
    const std::vector<WeightedMeteringSink*> sinks = m_sinks;
    for (WeightedMeteringSink* sink : sinks)
        sink->Seria_WeightedMetering(pomiar);
    return pomiar;
}

void cSeria::Advise(WeightedMeteringSink& sink) {
    if (std::find(m_sinks.begin(), m_sinks.end(), &sink) == m_sinks.end())
        m_sinks.push_back(&sink);
}

void cSeria::Unadvise(WeightedMeteringSink& sink) {
    std::erase(m_sinks, &sink);
}

rt::Currency cSeria::RationsSum() const {
    return rt::Currency::fromDouble(m_RationsSum);
}

rt::Currency cSeria::RationsAverange() const {
    if (m_items.empty())
        rt::raise(rt::kOverflow);
    return rt::Currency::fromDouble(m_RationsSum / Count());
}

double cSeria::ValuesAverage() const {
    return last().ValuesAverage();
}

rt::Currency cSeria::RatioMax() const {
    return rt::Currency::fromDouble(m_RatioMax);
}

rt::Currency cSeria::RatioMin() const {
    return rt::Currency::fromDouble(m_RatioMin);
}

double cSeria::CurrTime() const {
    return last().SumTimes();
}

const cPomiar* cSeria::Pomiar(const QString& Key) const {
    bool isNumber = false;
    const qsizetype position = Key.toLongLong(&isNumber);
    if (!isNumber || position < 1 || position > Count() || QString::number(position) != Key)
        return nullptr;
    return m_items[static_cast<std::size_t>(position - 1)].get();
}

const cPomiar& cSeria::last() const {
    if (m_items.empty())
        rt::raise(rt::kSubscriptOutOfRange);
    return *m_items.back();
}

double cSeria::CalcStdDev() const {
    const std::size_t n = m_items.size();
    if (n < 2)
        return 0;
    double sum = 0;
    double squares = 0;
    for (const auto& item : m_items) {
        const double ratio = item->IncrementRatio();
        sum += ratio;
        squares += ratio * ratio;
    }
    // n x (n - 1) is formed wide, so series past 46,341 items keep a deviation; rounding can
    // leave a tiny negative radicand when all rates are equal, which is a deviation of 0.
    const double count = static_cast<double>(n);
    const double radicand = (count * squares - sum * sum) / (count * (count - 1));
    return radicand > 0 ? std::sqrt(radicand) : 0.0;
}
