#pragma once
// The series model: items in the order added under the keys "1", "2", ..., with running
// statistics of their rates. Every add raises WeightedMetering after the statistics are updated;
// the items of the series and every advised sink react to it before PomiarAdd returns, and
// their errors reach the caller of PomiarAdd.
#include "app/series/c_pomiar.h"
#include "platform/core/currency.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Receives the WeightedMetering notifications of the series it is advised to.
class WeightedMeteringSink {
public:
    virtual void Seria_WeightedMetering(const cPomiar& Pomiar) = 0;

protected:
    ~WeightedMeteringSink() = default;
};

// A QObject so that a view can tell when the series it follows is released.
class cSeria : public QObject {
    Q_OBJECT
public:
    explicit cSeria(QObject* parent = nullptr);
    ~cSeria() override;

    // The unit of the values; the model neither sets nor reads it.
    QString Jednostka;

    // Appends one item and returns it. Raises type mismatch for a time stamp that is no date or
    // time (the series stays unchanged), overflow for a figure outside the fixed-point range.
    cPomiar& PomiarAdd(double Value, const QString& Time);
    double RationsStdDev() const { return m_RationsStdDev; }
    rt::Currency RationsSum() const;
    // Sum of the rates divided by Count; an empty series divides zero by zero (overflow).
    rt::Currency RationsAverange() const;
    // Of the last item; an empty series raises subscript out of range.
    double ValuesAverage() const;
    rt::Currency RatioMax() const;
    rt::Currency RatioMin() const;
    // Seconds from the first to the last time stamp; an empty series raises subscript out of
    // range.
    double CurrTime() const;
    double ValueMax() const { return m_ValueMax; }
    // The item under that key, or nullptr.
    const cPomiar* Pomiar(const QString& Key) const;
    // The items in the order added.
    const std::vector<std::unique_ptr<cPomiar>>& PomiarEnum() const { return m_items; }
    std::int32_t Count() const { return static_cast<std::int32_t>(m_items.size()); }

    // A sink receives WeightedMetering from now on, until it is unadvised.
    void Advise(WeightedMeteringSink& sink);
    void Unadvise(WeightedMeteringSink& sink);

private:
    double CalcStdDev() const;
    const cPomiar& last() const;

    std::vector<std::unique_ptr<cPomiar>> m_items;
    std::vector<WeightedMeteringSink*> m_sinks;
    double m_RatioMin = 0;
    double m_RatioMax = 0;
    double m_ValueMax = 0;
    double m_RationsSum = 0;
    double m_RationsStdDev = 0;
};
