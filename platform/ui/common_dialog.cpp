/*
 * Hands the properties to the file dialog service and stores its answer; a null string means
 * cancelled.
 */
#include "platform/ui/common_dialog.h"

namespace ui {

bool CommonDialog::show(FileDialogKind kind) {
    const NullableString chosen =
        dialogs().fileDialog({kind, DialogTitle, Filter, FilterIndex, FileName, InitDir, Flags});
    if (IsNullString(chosen))
        return false;
    FileName = *chosen;
    return true;
}

} // namespace ui
