// The main window's side of the liquid-density wizard: its menu item, and the one-shot that
// moves a reading from the received frames into the wizard.
#include "app/windows/glowna.h"

#include "app/acquisition/liquid_density.h"
#include "app/windows/program.h"
#include "platform/core/runtime_error.h"
#include "platform/ui/command_button.h"
#include "platform/ui/text_box.h"
#include "platform/ui/timer.h"

#include <utility>

void Glowna::mnuCiecze_Click() {
    ProgramState& state = m_program.state;
    state.PomiarCieczy = true;
    try {
        m_program.objetoscNurnika->showModal();
    } catch (const rt::RuntimeError&) {
        // A wizard that could not be shown must not keep the frames from the table.
        state.PomiarCieczy = false;
    }
}

void Glowna::HandToLiquidDensity(const QString& frame) {
    m_liquidFrames += frame;
}

void Glowna::tmrCiecze_Timer() {
    tmrCiecze->setEnabled(false);
    const QString frames = std::exchange(m_liquidFrames, QString());
    // A one-shot that fires after the wizard closed drops the frames.
    frmObjetoscNurnika* wizard = m_program.objetoscNurnika.ifLoaded();
    if (wizard == nullptr)
        return;
    if (const std::optional<QString> reading = DensityReading(frames)) {
        wizard->txtWartosc->setText(*reading);
        wizard->cmdOK->setFocus();
    }
}
