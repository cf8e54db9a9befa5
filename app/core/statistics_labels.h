#pragma once
// The eleven statistics labels beside the main window's grid, by name. The main window
// implements this; the statistics write the captions and read some of them back.
#include <QString>

enum class StatisticsLabel {
    lblLiczba,
    lblMin,
    lblMax,
    lblSrednia,
    lblOSrenie,
    lblOStd,
    lblOKwadrat,
    lblWar,
    lblEWar,
    lblEOdch,
    lblSuma,
};

class StatisticsLabels {
public:
    virtual ~StatisticsLabels() = default;
    virtual QString caption(StatisticsLabel label) const = 0;
    virtual void setCaption(StatisticsLabel label, const QString& caption) = 0;
};
