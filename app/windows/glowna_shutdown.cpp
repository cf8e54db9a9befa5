// The end of the program: the exit command and the main window's unload, which ask whether to
// keep the series, empty the live tables, close the link, unload every window and leave the
// closing window to compact the live store and end the program.
#include "app/windows/glowna.h"

#include "app/core/comm_control.h"
#include "app/core/error_box.h"
#include "app/core/message_table.h"
#include "app/windows/program.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/mouse_pointer.h"
#include "platform/ui/timer.h"

namespace {

constexpr int kEndProgramQuestion = 5;
constexpr int kEndSeriesAndProgramQuestion = 28;

} // namespace

void Glowna::mnuwyjscie_Click() {
    if (mnustop->Enabled())
        mnustop_Click();
    // Ending continuous transmission stores its frames; the user exits again afterwards.
    if (m_program.state.TransmisjaCiagla)
        mnuCiagla_Click();
    else
        unload();
}

void Glowna::Form_Unload(int& Cancel) {
    // A window whose load failed was never shown and goes without a word.
    if (!isVisible())
        return;
    const ProgramState& state = m_program.state;
    // The close box during continuous transmission ends it as the exit command does: its frames
    // are stored, the window stays, and the user closes again afterwards.
    if (state.TransmisjaCiagla) {
        mnuCiagla_Click();
        Cancel = 1;
        return;
    }
    if (bolOldFile && ui::MsgBox(state.Komunikaty[kEndSeriesAndProgramQuestion],
                                 ui::vbYesNo | ui::vbInformation) != ui::vbYes) {
        Cancel = 1;
        return;
    }
    const bool goOn =
        series().hasRows()
            ? series().saveFirst()
            : ui::MsgBox(state.Komunikaty[kEndProgramQuestion], ui::vbYesNo | ui::vbExclamation,
                         state.Komunikaty[message::kWarningTitle]) == ui::vbYes;
    // Whatever the answers, an opened series file that stays keeps the weighings waiting for it.
    if (!goOn || (bolOldFile && !series().storedIntoOpenedFile())) {
        Cancel = 1;
        return;
    }
    closeDown();
}

// There is no way back from here. Each step runs whatever the one before did, and a failing one
// is shown, so the program neither stays half closed nor ends with its live tables half
// emptied without a word.
void Glowna::closeDown() {
    ProgramState& state = m_program.state;
    ui::setMousePointer(ui::vbHourglass);
    state.LicznikKompaktowan = 0;
    showingErrors([&] { Module1::EmptyEndedSeries(state, state.ProgramFolder); });
    showingErrors([&] { MSComm1->setCommOpen(false); });
    disconnect(MSComm1, nullptr, this, nullptr);
    MSComm1 = nullptr;
    for (ui::Timer* timer : {Timer2, tmrEthernet, tmrCiecze})
        timer->setEnabled(false);
    for (ui::Form* form : ui::Forms())
        if (form != this)
            showingErrors([&] { form->unload(); });
    // The report and its data environment hold the live store open; compaction needs it free.
    m_program.raport1.unload();
    showingErrors([&] { m_program.dataEnvironment.Close(); });
    ui::setMousePointer(ui::vbDefault);
    if (!showingErrors([&] { m_program.zakonczenie->Show(); }))
        m_program.Quit(1);
}
