#pragma once
// What the acquisition routines reach of the main window: its controls, and the windows and
// commands it owns. The main window implements AcquisitionWindow and hands in its controls.
#include <QString>

namespace ui {
class CheckBox;
class DataGrid;
class MenuItem;
class TextBox;
class Timer;
class Toolbar;
} // namespace ui

class AcquisitionWindow {
public:
    virtual ~AcquisitionWindow() = default;
    // The traffic log window is open (the main window's flag debugShow).
    virtual bool trafficLogOpen() const = 0;
    // Appends one line to the traffic log window.
    virtual void DebugText(const QString& message, const QString& direction) = 0;
    // Appends a received frame to the report text of the calibration-report window.
    virtual void AppendToReport(const QString& frame) = 0;
    // Offers a received frame to the liquid-density wizard, which reads it when tmrCiecze fires.
    virtual void HandToLiquidDensity(const QString& frame) = 0;
    // The stop command of automatic work.
    virtual void mnustop_Click() = 0;
    // Redraws the open chart window.
    virtual void UstawWykres() = 0;
    // Unloads the open chart window.
    virtual void UnloadWykres() = 0;
    // The Save command of the series. Tells whether the series may go: not after a save that
    // could not be done (the user was told why).
    virtual bool saveSeries() = 0;
    // Starts a new series on the live store; tells whether it did: not while weighings wait for
    // an opened series file that another program holds (the user was told).
    virtual bool NowaSeria() = 0;
    // Shows the animation window of continuous transmission, not modal; unloads it.
    virtual void ShowFilm() = 0;
    virtual void UnloadFilm() = 0;
    // Repaints the main window at once.
    virtual void RepaintWindow() = 0;
    // Stores what waits for the store as soon as another program lets it go.
    virtual void storeWaitingWhenFree() = 0;
    // Imports the frames of continuous transmission that wait for the store, once it takes
    // them; tells whether none waits.
    virtual bool importWaitingFrames() = 0;
};

// The main window's controls that the frame processor reads or changes.
struct FrameControls {
    ui::CheckBox& ChMax;
    ui::TextBox& txtMax;
    ui::CheckBox& ChMin;
    ui::TextBox& txtMin;
    // "Biezaca statystyka": statistics follow each weighing while ticked.
    ui::CheckBox& Check1;
    // Enabled while automatic work is not running.
    ui::MenuItem& mnustart;
    // Holds the check button "pauza", pressed while automatic work is paused.
    ui::Toolbar& Toolbar1;
    // Automatic readings; stopped when cycle work ends.
    ui::Timer& Timer2;
    // The one-shot that collects a liquid-density reading.
    ui::Timer& tmrCiecze;
    ui::DataGrid& DataGrid1;
};
