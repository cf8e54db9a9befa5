#pragma once
// Continuous transmission: the balance sends readings by itself after "C1" until "C0"; the frame
// routing buffers them, and ending the mode imports the buffers into table pomiary in one pass.
#include "app/acquisition/acquisition_window.h"

#include "platform/ui/form_ref.h"

#include <QList>
#include <QStringList>
#include <QStringView>

#include <cstdint>

namespace rt {
class RuntimeError;
}

struct DataControls;
struct ProgramState;
class LinkCommands;
class Pasek;
class SeriesStatistics;

// The main window's controls that the mode switches or reads.
struct TransmissionControls {
    // The commands that may not run during the mode.
    ui::MenuItem& mnunowa;
    ui::MenuItem& mnuotworz;
    ui::MenuItem& mnuzapisz;
    ui::MenuItem& mnudrukuj;
    ui::MenuItem& mnuRaport;
    ui::MenuItem& mnuwykres;
    ui::MenuItem& mnustart;
    // Checked while the mode runs.
    ui::MenuItem& mnuCiagla;
    ui::MenuItem& mnuStabilne;
    ui::Toolbar& Toolbar1;
    ui::CheckBox& ChMin;
    ui::TextBox& txtMin;
    ui::CheckBox& ChMax;
    ui::TextBox& txtMax;
};

namespace Module1 {

// Waits the milliseconds on the clock that never jumps back, dispatching window messages.
void Czekaj(std::int16_t ms);

} // namespace Module1

class ContinuousTransmission {
public:
    // lastStable: the main window's record of the unstable-reading option at the mode's start.
    ContinuousTransmission(ProgramState& state, DataControls& data, SeriesStatistics& statistics,
                           ui::FormRef<Pasek>& pasek, LinkCommands& link, bool& lastStable,
                           TransmissionControls controls, AcquisitionWindow& window);

    // Starts the mode, or ends it and imports what was buffered.
    void mnuCiagla_Click();
    // Imports the buffered frames into table pomiary.
    void DodajPomiary();
    // Imports the frames an import left buffered while another program held the store, once it
    // can take them, without a word while it still cannot. Tells whether none waits.
    bool importWaitingFrames();
    // The weighings of the frames that wait for the store, each named by its time, mass and unit.
    QStringList waitingFrames() const;

private:
    void start();
    void end();
    void WylaczPolecenia();
    void WlaczPolecenia();
    void enableCommands(bool on);
    // The toolbar button "rozpocznij" pressed or released, with its tool tip and picture.
    void showMode(bool on);
    // Writes the weighings of the frames from the first one not yet written.
    void importFrames(const QList<QStringView>& frames, const QList<QStringView>& dates,
                      const QList<QStringView>& times);
    // The acceptance limits refuse the mass.
    bool refusedByLimits(double mass) const;
    void waitForStore(const rt::RuntimeError& error);

    ProgramState& m_state;
    DataControls& m_data;
    SeriesStatistics& m_statistics;
    ui::FormRef<Pasek>& m_pasek;
    LinkCommands& m_link;
    bool& m_lastStable;
    TransmissionControls m_controls;
    AcquisitionWindow& m_window;
    // The end of the mode is running: a second end (the command again while the import pumps
    // messages) must not import the same buffers again.
    bool m_ending = false;
    // An import is running, and one that tries again what waits for the store.
    bool m_importing = false;
    bool m_retrying = false;
};
