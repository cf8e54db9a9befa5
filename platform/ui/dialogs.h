#pragma once
// Every modal interaction of the program goes through one dialogs service: message boxes, the
// input box, the common open and save dialogs, and the program's own windows shown modally.
// The real backend shows Qt dialogs, which keep dispatching events while open; tests install a
// ScriptedDialogs backend that answers from a queue and records every box.
#include "platform/ui/msgbox_style.h"

#include <QString>

#include <memory>
#include <optional>

namespace ui {

class Form;

// A text that can also be "no text": the input box and the file dialogs give no text for Cancel.
using NullableString = std::optional<QString>;
bool IsNullString(const NullableString& text);

// The title of boxes shown without a title of their own; the program sets it at start-up.
void setAppTitle(const QString& title);
QString appTitle();

// The common dialog flags the program uses.
inline constexpr int cdlOFNOverwritePrompt = 0x2;
inline constexpr int cdlOFNHideReadOnly = 0x4;
inline constexpr int cdlOFNPathMustExist = 0x800;
inline constexpr int cdlOFNFileMustExist = 0x1000;

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString filter;
    int filterIndex = 1;
    QString fileName;
    QString initDir;
    int flags = 0;
};

struct MessageBoxRequest {
    QString prompt;
    int style = 0;
    QString title;
};

struct InputBoxRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    virtual int messageBox(const MessageBoxRequest& request) = 0;
    virtual NullableString inputBox(const InputBoxRequest& request) = 0;
    // The chosen file's full path; no text for Cancel.
    virtual NullableString fileDialog(const FileDialogRequest& request) = 0;
    // Shows a loaded window modally and returns once it is hidden or unloaded.
    virtual void runModal(Form& form) = 0;
};

// The backend in use; the Qt one unless a test installed another.
DialogBackend& dialogs();
// Installs a backend (nullptr puts the Qt one back); gives back the one it replaces.
std::unique_ptr<DialogBackend> setDialogBackend(std::unique_ptr<DialogBackend> backend);

// A message box by its style number; an empty title shows the application title. Gives the
// result of the button pressed (vbOK ... vbNo).
int MsgBox(const QString& prompt, int style = 0, const QString& title = {});
// The input box: the text typed on OK ("" included), no text on Cancel.
NullableString InputBox(const QString& prompt, const QString& title = {},
                        const QString& defaultText = {});

} // namespace ui
