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

inline constexpr StatisticsLabel kAllStatisticsLabels[] = {
    StatisticsLabel::lblLiczba,   StatisticsLabel::lblMin,     StatisticsLabel::lblMax,
    StatisticsLabel::lblSrednia,  StatisticsLabel::lblOSrenie, StatisticsLabel::lblOStd,
    StatisticsLabel::lblOKwadrat, StatisticsLabel::lblWar,     StatisticsLabel::lblEWar,
    StatisticsLabel::lblEOdch,    StatisticsLabel::lblSuma,
};

class StatisticsLabels {
public:
    virtual ~StatisticsLabels() = default;
    virtual QString caption(StatisticsLabel label) const = 0;
    virtual void setCaption(StatisticsLabel label, const QString& caption) = 0;
};
