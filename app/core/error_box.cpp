/*
 * Restores the mouse pointer before the message box opens, so no busy pointer stays over it.
 */
#include "app/core/error_box.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/mouse_pointer.h"

void ShowRuntimeError(const rt::RuntimeError& error) {
    ui::setMousePointer(ui::vbDefault);
    ui::MsgBox(rt::errorText(error), ui::vbCritical);
}
