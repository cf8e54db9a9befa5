#pragma once
// The dialogs backend the program runs with: Qt message boxes, input and file dialogs, each run
// in a nested event loop, so timers and link events go on while a box is open.
#include "platform/ui/dialogs.h"

namespace ui {

class QtDialogs : public DialogBackend {
public:
    int messageBox(const MessageBoxRequest& request) override;
    NullableString inputBox(const InputBoxRequest& request) override;
    NullableString fileDialog(const FileDialogRequest& request) override;
    void runModal(Form& form) override;
};

} // namespace ui
