/*
 * Forwards clicked as Click and opts out of the toolkit's automatic default button.
 */
#include "platform/ui/command_button.h"

namespace ui {

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &CommandButton::Click);
}

} // namespace ui
