/*
 * Reports a failed print job in one message box, choosing by the error number alone between the
 * caller's entry in Komunikaty and the error's own text.
 */
#include "app/series/print_failure.h"

#include "app/core/program_state.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox_style.h"

void ShowPrintFailure(const ProgramState& state, const rt::RuntimeError& error,
                      int noPrinterMessage) {
    if (error.number() == rt::kPrinterError)
        ui::MsgBox(state.Komunikaty.at(static_cast<std::size_t>(noPrinterMessage)), ui::vbOKOnly,
                   state.Komunikaty[46]);
    else
        ui::MsgBox(rt::errorText(error), ui::vbOKOnly);
}
