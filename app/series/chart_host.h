#pragma once
// What the chart options and the calibration-report window reach of the main window, which
// implements it: the redraw of the open chart and the report text under it.
class ChartHost {
public:
    virtual ~ChartHost() = default;
    // Redraws the open chart window.
    virtual void UstawWykres() = 0;
    // Puts the stored calibration report under the chart, loading the chart window first.
    virtual void RaportDoWykresu() = 0;
};
