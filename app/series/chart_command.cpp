#include "app/series/chart_command.h"

#include "app/core/program_state.h"
#include "app/series/chart_settings.h"
#include "platform/db/data_control.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox_style.h"

bool ChartMayOpen(const ProgramState& state, db::DataControl& Adodc1) {
    using namespace ChartSettings;
    const bool lastMode = lastWeighings(state);
    const double required = lastMode ? number(state, kLiczbaPom) : 2;
    Adodc1.Refresh();
    const db::Recordset& rows = *Adodc1.recordset();
    // Last-weighings mode reads the first row, so an empty table is too few rows whatever the
    // count says.
    if (rows.RecordCount() < required || (lastMode && rows.RecordCount() == 0)) {
        ui::MsgBox(state.Komunikaty[3], ui::vbOKOnly, state.Komunikaty[46]);
        return false;
    }
    if (lastMode && rows.Fields(QStringLiteral("Timer")).toString().isEmpty()) {
        ui::MsgBox(state.Komunikaty[7], ui::vbOKOnly);
        return false;
    }
    return true;
}
