#include "app/acquisition/descriptions.h"

#include "app/acquisition/blanks.h"
#include "app/acquisition/error_handling.h"
#include "app/core/program_state.h"

#include "platform/core/runtime_error.h"
#include "platform/db/data_control.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"

#include <QScopeGuard>

namespace {

constexpr int kOpisSize = 50;
constexpr int kPrompt = 31;
constexpr int kTitle = 48;

} // namespace

void DataGrid1_DblClick(const ProgramState& state, db::DataControl& Adodc1) {
    const db::Recordset* rows = Adodc1.recordset();
    if (rows == nullptr || rows->RecordCount() == 0)
        return;
    endsSilentlyOnError([&] {
        if (rows->Bof() || rows->Eof())
            return;
        const int position = rows->AbsolutePosition();
        const QVariant lp = rows->Fields(QStringLiteral("Lp"));
        const QVariant stored = rows->Fields(QStringLiteral("Opis"));
        const QString d = stored.isNull() ? QString() : stored.toString();
        const ui::NullableString entry =
            ui::InputBox(state.Komunikaty[kPrompt], state.Komunikaty[kTitle], trimBlanks(d));
        if (ui::IsNullString(entry))
            return;
        // The input box pumps messages: a weighing may have arrived meanwhile and made its own
        // row current. The description belongs to the row the user chose; when that row is no
        // longer there, nothing is stored.
        db::Recordset* current = Adodc1.recordset();
        if (current == nullptr)
            rt::raise(rt::kObjectNotSet);
        if (current->RecordCount() < position)
            return;
        current->setAbsolutePosition(position);
        if (current->Fields(QStringLiteral("Lp")) != lp)
            return;
        // A refused store leaves no pending edit behind to hold up the next weighing's row.
        const auto noPendingEdit = qScopeGuard([current] {
            if (current->editing())
                current->CancelUpdate();
        });
        current->setField(QStringLiteral("Opis"),
                          entry->isEmpty() ? QStringLiteral(" ") : entry->left(kOpisSize));
        current->Update();
    });
}
