#pragma once
// One item of a series model: a measured value with its time stamp, which derives from its
// predecessor the time step, the value step and the rate of change, and keeps the running sums
// from the first item.
#include "platform/core/currency.h"

#include <QString>

class cSeria;

class cPomiar {
public:
    // Average of the values from the first item through this one.
    double ValuesAverage() const;
    rt::Currency CurrStdDev() const;
    void setCurrStdDev(rt::Currency value);
    // Whether this item's rate lies within the band around the series' average rate.
    bool InStdDev() const { return m_InStdDev; }
    // Value change per second from the predecessor; 0 when either step is 0.
    double IncrementRatio() const { return m_IncrementRatio; }
    const QString& Key() const { return m_Key; }
    double Value() const { return m_Value; }
    double DiffValue() const { return m_DiffValue; }
    double SumValues() const { return m_SumValues; }
    double SumTimes() const { return m_SumTimes; }
    const QString& Time() const { return m_Time; }
    double DiffTime() const { return m_DiffTime; }
    const cPomiar* ParentPomiar() const { return m_ParentPomiar; }
    // 0: Value, 1: SumValues, 2: DiffTime, as "#0.000000"; any other number: "".
    QString ToString(int Variable = 0) const;

    // Binds the item to its series and computes its derived values. Raises type mismatch when
    // this time stamp or the predecessor's is no date or time.
    void SetSeria(cSeria& oSeria, const QString& sKey, double vValue, const QString& sTime);
    // Runs after every add to the series.
    void Seria_WeightedMetering(const cPomiar& Pomiar);

private:
    void CheckInStdDev();
    double TimeDiffSeconds(const QString& sTime) const;
    static double DaysToSeconds(double days);
    static double DateTimeValue(const QString& text);

    // The derived values never change once SetSeria has run, so they are stored as the
    // properties give them (rounded to 15 digits) and the rate is formed once.
    QString m_Key;
    double m_Value = 0;
    QString m_Time;
    double m_DiffTime = 0;
    double m_DiffValue = 0;
    double m_SumValues = 0;
    double m_SumTimes = 0;
    double m_IncrementRatio = 0;
    const cPomiar* m_ParentPomiar = nullptr;
    double m_CurrStdDev = 0;
    bool m_InStdDev = false;
    const cSeria* m_Seria = nullptr;
};
