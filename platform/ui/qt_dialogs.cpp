/*
 * Turns the program's dialog requests into Qt dialogs and their outcomes back into plain results.
 * Each call builds its dialog on the stack, runs it in a nested event loop and returns once it
 * closes, so other events may change program state in the meantime. Message boxes get their
 * buttons from decodeMsgBoxStyle; input and file dialogs return no value when cancelled. runModal
 * does the same for a program's own form, which it does not own.
 */
#include "platform/ui/qt_dialogs.h"

#include "platform/ui/file_filter.h"
#include "platform/ui/file_name_icons.h"
#include "platform/ui/form.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <map>

namespace ui {

namespace {

QMessageBox::StandardButton standardButton(int result) {
    static const std::map<int, QMessageBox::StandardButton> kButtons{
        {vbOK, QMessageBox::Ok},         {vbCancel, QMessageBox::Cancel},
        {vbAbort, QMessageBox::Abort},   {vbRetry, QMessageBox::Retry},
        {vbIgnore, QMessageBox::Ignore}, {vbYes, QMessageBox::Yes},
        {vbNo, QMessageBox::No}};
    // at() throws for a number outside the table; each result decodeMsgBoxStyle puts in a button
    // list is in it.
    return kButtons.at(result);
}

QMessageBox::Icon messageIcon(MsgBoxIcon icon) {
    switch (icon) {
    case MsgBoxIcon::Critical:
        return QMessageBox::Critical;
    case MsgBoxIcon::Question:
        return QMessageBox::Question;
    case MsgBoxIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgBoxIcon::Information:
        return QMessageBox::Information;
    case MsgBoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int QtDialogs::messageBox(const MessageBoxRequest& request) {
    const MsgBoxStyle style = decodeMsgBoxStyle(request.style);
    QMessageBox box(messageIcon(style.icon), request.title, request.prompt, QMessageBox::NoButton,
                    QApplication::activeWindow());
    std::map<QAbstractButton*, int> results;
    for (int result : style.buttons)
        results[box.addButton(standardButton(result))] = result;
    box.setDefaultButton(standardButton(style.defaultResult));
    if (style.escapeResult != 0)
        box.setEscapeButton(box.button(standardButton(style.escapeResult)));
    box.exec();
    // When the clicked button is not one of those added above, or there is none, the escape result
    // is returned.
    const auto chosen = results.find(box.clickedButton());
    return chosen != results.end() ? chosen->second : style.escapeResult;
}

NullableString QtDialogs::inputBox(const InputBoxRequest& request) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.prompt);
    dialog.setTextValue(request.defaultText);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted empty text is still a value, so it differs from a cancelled box.
    return dialog.textValue();
}

NullableString QtDialogs::fileDialog(const FileDialogRequest& request) {
    // Declared before the dialog so that it is destroyed after it: the dialog uses the provider
    // but does not own it.
    FileNameIcons icons;
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initDir);
    // The dialog may list the folder of a store the engine has open, so it reads no file's
    // content: the desktop's own dialog in this process reads files to show their type or a
    // preview, and closing them drops the engine's locks; ours tells files by name alone.
    QFileDialog::Options options =
        QFileDialog::HideNameFilterDetails | QFileDialog::DontUseNativeDialog;
    // Qt asks before overwriting by default, so the question has to be switched off when the flag
    // is missing.
    if (!(request.flags & cdlOFNOverwritePrompt))
        options |= QFileDialog::DontConfirmOverwrite;
    // Options come before the other settings: the icon provider has an effect only on Qt's own
    // dialog, which DontUseNativeDialog selects.
    dialog.setOptions(options);
    dialog.setIconProvider(&icons);
    const bool save = request.kind == FileDialogKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A file must exist only when opening with the flag set; a save dialog ignores the flag and
    // accepts new names.
    dialog.setFileMode(!save && (request.flags & cdlOFNFileMustExist) ? QFileDialog::ExistingFile
                                                                      : QFileDialog::AnyFile);
    QStringList nameFilters;
    for (const FileFilter& filter : parseFileFilter(request.filter))
        nameFilters << toNameFilter(filter);
    dialog.setNameFilters(nameFilters);
    // The index counts from 1: 2 selects nameFilters[1]. Zero or an index past the end leaves the
    // dialog's own choice.
    if (request.filterIndex >= 1 && request.filterIndex <= nameFilters.size())
        dialog.selectNameFilter(nameFilters[request.filterIndex - 1]);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

void QtDialogs::runModal(Form& form) {
    QPointer<Form> guard(&form);
    // Set before Show, because Qt applies a changed modality only when a window is next shown.
    form.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // Hiding the form ends the wait, and so does destroying it; without the second connection a
    // form deleted with no hidden signal would leave the loop running.
    QObject::connect(&form, &Form::hidden, &loop, &QEventLoop::quit);
    QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form.Show();
    loop.exec(QEventLoop::DialogExec);
    // The window may have been discarded by its unload while the loop ran.
    if (guard != nullptr)
        guard->setWindowModality(Qt::NonModal);
}

} // namespace ui
