#include "platform/ui/mouse_pointer.h"

#include "platform/core/runtime_error.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

namespace {
int g_pointer = vbDefault;
}

int MousePointer() {
    return g_pointer;
}

void setMousePointer(int pointer) {
    if (pointer != vbDefault && pointer != vbHourglass && pointer != vbArrowHourglass)
        rt::raise(rt::kInvalidPropertyValue);
    // One override cursor at most, so any number of settings is undone by setting 0.
    if (g_pointer != vbDefault)
        QGuiApplication::restoreOverrideCursor();
    g_pointer = pointer;
    if (pointer != vbDefault)
        QGuiApplication::setOverrideCursor(pointer == vbHourglass ? Qt::WaitCursor
                                                                  : Qt::BusyCursor);
}

} // namespace ui
