/*
 * Moves the window between idle, running and paused automatic work by switching menu items
 * together with their toolbar twins, and sends the reading command from the timer tick. Start
 * first settles the series on hand, then locks the other reading commands, enables the timer and
 * runs one tick directly. The period is held by reference, so a change made during a run counts
 * from the next tick. Stop reopens most commands only if the link is open, then prepares the next
 * cycle.
 */
#include "app/acquisition/automatic_work.h"

#include "app/acquisition/cycle_settings.h"
#include "app/acquisition/error_handling.h"
#include "app/acquisition/link_commands.h"
#include "app/core/data_controls.h"
#include "app/core/live_store.h"
#include "app/core/message_table.h"
#include "app/core/program_state.h"

#include "platform/core/line_end.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/timer.h"
#include "platform/ui/toolbar.h"

#include <algorithm>

namespace {

void enableButton(ui::Toolbar& toolbar, const char* key, bool on) {
    toolbar.Buttons(QString::fromLatin1(key))->setEnabled(on);
}

} // namespace

AutomaticWork::AutomaticWork(ProgramState& state, DataControls& data, LinkCommands& link,
                             const std::int32_t& lTim2, std::int32_t& lTim2L,
                             AutomaticControls controls, AcquisitionWindow& window)
    : m_state(state), m_data(data), m_link(link), m_lTim2(lTim2), m_lTim2L(lTim2L),
      m_controls(controls), m_window(window) {}

void AutomaticWork::mnustart_Click() {
    // Each early return below comes before the first control is switched, so a cancelled or
    // refused start leaves the window as it was. Answering No skips the save but still needs
    // NowaSeria to succeed.
    if (Module1::HoldsSeries(m_state, m_data)) {
        const int answer = ui::MsgBox(m_state.Komunikaty[message::kSaveQuestion],
                                      ui::vbYesNoCancel + ui::vbExclamation,
                                      m_state.Komunikaty[message::kWarningTitle]);
        if (answer == ui::vbCancel)
            return;
        if (answer == ui::vbYes && !m_window.saveSeries())
            return;
        if (!m_window.NowaSeria())
            return;
        if (m_state.WykresOtwarty)
            m_window.UnloadWykres();
    }
    for (ui::MenuItem* item : {&m_controls.mnustart, &m_controls.mnuCiagla, &m_controls.mnuStabilne,
                               &m_controls.mnuodczyt})
        item->setEnabled(false);
    m_controls.mnustop.setEnabled(true);
    m_controls.mnupauza.setEnabled(true);
    ui::Toolbar& toolbar = m_controls.Toolbar1;
    enableButton(toolbar, "stop", true);
    enableButton(toolbar, "start", false);
    enableButton(toolbar, "pauza", true);
    for (const char* key : {"rozpocznij", "stabilny", "odczyt"})
        enableButton(toolbar, key, false);
    m_controls.Timer2.setEnabled(true);
    m_lTim2L = 0;
    Timer2_Timer();
}

void AutomaticWork::Timer2_Timer() {
    // The first tick of the program run sends whatever the period is and leaves the counter at its
    // value. On later starts the direct call goes through the counter and sends at once only for a
    // period of 1 or less.
    if (!m_ticked) {
        m_ticked = true;
        sendReading();
        return;
    }
    if (m_lTim2L == 0)
        m_lTim2L = 1;
    // A period never stored counts as the shortest one, and a counter that stands above a period
    // shortened meanwhile sends at once, so automatic work never falls silent.
    if (m_lTim2L >= std::max(m_lTim2, std::int32_t{1})) {
        sendReading();
        // Back to 1, not 0: with a period of 4 the next three ticks raise the counter to 4 and the
        // fourth sends, so readings stay four ticks apart.
        m_lTim2L = 1;
    } else {
        ++m_lTim2L;
    }
}

void AutomaticWork::sendReading() {
    m_link.OutputDataAndDebug(m_state.CmdSendUnstable + kCrLf);
}

void AutomaticWork::mnustop_Click() {
    m_controls.mnustop.setEnabled(false);
    m_controls.mnustart.setEnabled(m_link.linkOpen());
    m_controls.mnupauza.setEnabled(false);
    m_controls.mnuCiagla.setEnabled(m_link.linkOpen());
    m_controls.mnuStabilne.setEnabled(true);
    m_controls.mnuodczyt.setEnabled(m_link.linkOpen());
    ui::Toolbar& toolbar = m_controls.Toolbar1;
    enableButton(toolbar, "stop", false);
    enableButton(toolbar, "start", m_link.linkOpen());
    enableButton(toolbar, "pauza", false);
    enableButton(toolbar, "rozpocznij", m_link.linkOpen());
    enableButton(toolbar, "stabilny", true);
    enableButton(toolbar, "odczyt", m_link.linkOpen());
    m_controls.Timer2.setEnabled(false);
    if (CycleSettings::CycleWorkOn(m_state)) {
        // The next accepted reading starts a new series time.
        m_state.CzasStartu = 0;
        // Must follow the general enabling above, which it overrides: during cycle work the single
        // reading stays off even with an open link.
        m_controls.mnuodczyt.setEnabled(false);
        enableButton(toolbar, "odczyt", false);
    }
    CycleSettings::LoadFirstCycleWindow(m_state, m_data.Adodc4);
}

void AutomaticWork::mnupauza_Click() {
    // Pausing and resuming are the same flip of three states that Start leaves on. Stop is
    // therefore disabled during a pause, and the pressed look is derived last, from the state
    // already flipped.
    m_controls.mnustop.setEnabled(!m_controls.mnustop.Enabled());
    ui::ToolbarButton* stop = m_controls.Toolbar1.Buttons(QStringLiteral("stop"));
    stop->setEnabled(!stop->Enabled());
    m_controls.Timer2.setEnabled(!m_controls.Timer2.Enabled());
    m_controls.Toolbar1.Buttons(QStringLiteral("pauza"))
        ->setValue(m_controls.mnustop.Enabled() ? 0 : 1);
}
