/*
 * Forwards the toggled signal as Click, so setting an unchanged value raises nothing.
 */
#include "platform/ui/check_box.h"

namespace ui {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    connect(this, &QCheckBox::toggled, this, &CheckBox::Click);
}

} // namespace ui
