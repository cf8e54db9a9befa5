#pragma once
// The main window's side of the balance link: every command goes out through
// OutputDataAndDebug; Read, Tare and the unstable-reading option; the link's state and error
// events; the timer that reopens a dropped TCP link.
#include "app/acquisition/acquisition_window.h"

#include <QString>

#include <cstdint>

struct ProgramState;
class CommControl;

// The main window's controls that follow the link and the reading option.
struct LinkControls {
    // "O&dczyt danych niestabilnych": marked while Read asks for an immediate reading.
    ui::MenuItem& mnuStabilne;
    // The four commands that need an open link.
    ui::MenuItem& mnustart;
    ui::MenuItem& mnuCiagla;
    ui::MenuItem& mnuodczyt;
    ui::MenuItem& mnutara;
    // Holds "stabilny", "connection" and the four commands' buttons.
    ui::Toolbar& Toolbar1;
    // Reopens a closed link every 5000 ms while enabled.
    ui::Timer& tmrEthernet;
};

class LinkCommands {
public:
    // MSComm1: the main window's reference to the link control, set by its load.
    LinkCommands(const ProgramState& state, CommControl* const& MSComm1, LinkControls controls,
                 AcquisitionWindow& window);

    // Sends the text as it stands (the caller appends CR LF) and echoes it to the open traffic
    // log, whether or not the link took it.
    void OutputDataAndDebug(const QString& txt);
    // Read: the immediate-reading command while the option is marked, else the stable one.
    void OdpytajWage();

    // The link's CommOpen.
    bool linkOpen() const;

    void mnuodczyt_Click();
    void mnutara_Click();
    void mnuStabilne_Click();

    void MSComm1_CommIsOpen(bool State);
    void MSComm1_ErrorComm(std::int32_t Number, const QString& Description, std::int32_t Source);
    void tmrEthernet_Timer();

private:
    QString CommSourceText() const;
    // CommSourceText for a log line, "" when the link cannot tell.
    QString loggedLinkName() const;
    // The link control; "Object variable not set" while the reference is empty.
    CommControl& comm() const;

    const ProgramState& m_state;
    CommControl* const& m_comm;
    LinkControls m_controls;
    AcquisitionWindow& m_window;
    // The link error box is open; a link that keeps failing meanwhile shows no second one.
    bool m_errorBoxOpen = false;
};
