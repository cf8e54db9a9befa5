#include "platform/ui/topmost.h"

#include <QWidget>
#include <QWindow>

namespace ui {

void setTopmost(QWidget* window, bool on) {
    if (isTopmost(window) == on)
        return;
    // Setting the widget's flags the usual way would hide the window; the flag goes to the
    // widget and straight to its native window instead, which keeps it shown where it is.
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    window->overrideWindowFlags(flags);
    if (QWindow* native = window->windowHandle())
        native->setFlags(flags);
}

bool isTopmost(const QWidget* window) {
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace ui
