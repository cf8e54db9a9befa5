#pragma once
// Automatic work: Start, Stop and Pause of the main window, and the tick of Timer2 that sends
// the immediate-reading command once per period. Its state is the enabled state of the menus and
// buttons, Timer2, and the pressed state of the button "pauza".
#include "app/acquisition/acquisition_window.h"

#include <cstdint>

struct DataControls;
struct ProgramState;
class LinkCommands;

// The main window's controls that automatic work switches.
struct AutomaticControls {
    ui::MenuItem& mnustart;
    ui::MenuItem& mnustop;
    ui::MenuItem& mnupauza;
    ui::MenuItem& mnuCiagla;
    ui::MenuItem& mnuStabilne;
    ui::MenuItem& mnuodczyt;
    // Holds "start", "stop", "pauza", "rozpocznij", "stabilny" and "odczyt".
    ui::Toolbar& Toolbar1;
    // Ticks every 500 ms while automatic work runs and is not paused.
    ui::Timer& Timer2;
};

class AutomaticWork {
public:
    // lTim2: the period in ticks; lTim2L: the tick counter of the running period.
    AutomaticWork(ProgramState& state, DataControls& data, LinkCommands& link,
                  const std::int32_t& lTim2, std::int32_t& lTim2L, AutomaticControls controls,
                  AcquisitionWindow& window);

    void mnustart_Click();
    void mnustop_Click();
    void mnupauza_Click();
    void Timer2_Timer();

private:
    void sendReading();

    ProgramState& m_state;
    DataControls& m_data;
    LinkCommands& m_link;
    const std::int32_t& m_lTim2;
    std::int32_t& m_lTim2L;
    AutomaticControls m_controls;
    AcquisitionWindow& m_window;
    // Set by the first tick of the program run and never cleared.
    bool m_ticked = false;
};
