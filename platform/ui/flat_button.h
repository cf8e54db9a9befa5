#pragma once
// The flat push button of the outside control library: a command button drawn without a raised
// edge; caption, font and Click as the command button has them.
#include "platform/ui/command_button.h"

namespace ui {

class FlatButton : public CommandButton {
    Q_OBJECT
public:
    explicit FlatButton(QWidget* parent = nullptr) : CommandButton(parent) { setFlat(true); }
};

} // namespace ui
