/*
 * Raises a window above the others or releases it, both through setTopmost.
 */
#include "app/core/window_placement.h"

#include "platform/ui/form.h"
#include "platform/ui/topmost.h"

namespace Module1 {

void OknoNaWierzchu(ui::Form& window) {
    ui::setTopmost(&window, true);
}

void OknoNieNaWierzchu(ui::Form& window) {
    ui::setTopmost(&window, false);
}

} // namespace Module1
