/*
 * Passes message and input boxes to one replaceable backend, kept with the application title in
 * function-local statics. The title fallback is applied here, so a backend gets it already
 * resolved.
 */
#include "platform/ui/dialogs.h"

#include "platform/ui/qt_dialogs.h"

#include <QCoreApplication>

namespace ui {

namespace {

QString& storedAppTitle() {
    static QString title;
    return title;
}

std::unique_ptr<DialogBackend>& installedBackend() {
    static std::unique_ptr<DialogBackend> backend;
    return backend;
}

} // namespace

bool IsNullString(const NullableString& text) {
    return !text.has_value();
}

void setAppTitle(const QString& title) {
    storedAppTitle() = title;
}

QString appTitle() {
    return storedAppTitle().isEmpty() ? QCoreApplication::applicationName() : storedAppTitle();
}

DialogBackend& dialogs() {
    // Also true after setDialogBackend(nullptr), so the Qt backend is made at the next call, not
    // at the reset.
    if (installedBackend() == nullptr)
        installedBackend() = std::make_unique<QtDialogs>();
    return *installedBackend();
}

std::unique_ptr<DialogBackend> setDialogBackend(std::unique_ptr<DialogBackend> backend) {
    std::unique_ptr<DialogBackend> previous = std::move(installedBackend());
    installedBackend() = std::move(backend);
    // Null if no backend was installed or made yet; passing that null back later brings the Qt
    // default again.
    return previous;
}

int MsgBox(const QString& prompt, int style, const QString& title) {
    return dialogs().messageBox({prompt, style, title.isEmpty() ? appTitle() : title});
}

NullableString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    return dialogs().inputBox({prompt, title.isEmpty() ? appTitle() : title, defaultText});
}

} // namespace ui
