#pragma once
// Puts a window above all normal windows, or back among them; position, size and visibility
// stay as they were. Setting the state a window already has does nothing, so a window may call
// this from its own resize handler.
class QWidget;

namespace ui {

void setTopmost(QWidget* window, bool on);
bool isTopmost(const QWidget* window);

} // namespace ui
