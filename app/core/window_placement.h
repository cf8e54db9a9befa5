#pragma once
// Keeping a window above all normal windows, or putting it back among them; its position and
// size stay as they are.
namespace ui {
class Form;
}

namespace Module1 {

void OknoNaWierzchu(ui::Form& window);
void OknoNieNaWierzchu(ui::Form& window);

} // namespace Module1
