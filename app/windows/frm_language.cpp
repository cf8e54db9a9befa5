/*
 * Shows the *.lag files of the language folder in a fixed-size dialog and stores the name of the
 * picked one as a setting. Form_Load fills the list and the current-language label, and the two
 * buttons then end the dialog with or without writing. The language of windows already open is not
 * changed here.
 */
#include "app/windows/frm_language.h"

#include "app/core/form_translation.h"
#include "app/core/program_settings.h"
#include "app/core/program_state.h"

#include "platform/core/runtime_error.h"
#include "platform/ui/command_button.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/file_list_box.h"
#include "platform/ui/frame.h"
#include "platform/ui/label.h"

namespace {

// Both constants are positions in m_state.Komunikaty, so they must move with that table.
constexpr std::size_t kPleaseRestart = 26;
constexpr std::size_t kInvalidLanguageFile = 27;
// An OK button with the information icon.

} // namespace

frmLanguage::frmLanguage(ProgramState& state)
    : Form(QStringLiteral("frmLanguage")), m_state(state) {
    setCaption(QStringLiteral("language"));
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setClientSize(4215, 3330);
    setCentered(true);
    // Coordinates inside a frame count from the frame, not the window: 120 + 3735 leaves 120 free
    // of the frame's 3975.
    Frame1 = add<ui::Frame>("Frame1", {120, 120, 3975, 2175}, QStringLiteral("Select language"));
    File1 = addIn<ui::FileListBox>(Frame1, "File1", {120, 300, 3735, 1740});
    File1->setPattern(QStringLiteral("*.lag"));
    Label1 = add<ui::Label>("Label1", {120, 2430, 1335, 255}, QStringLiteral("Current lang:"));
    Label2 = add<ui::Label>("Label2", {1560, 2430, 2535, 255}, QStringLiteral("-"));
    Command1 = add<ui::CommandButton>("Command1", {1440, 2835, 1215, 375}, QStringLiteral("&Ok"));
    Command2 =
        add<ui::CommandButton>("Command2", {2880, 2835, 1215, 375}, QStringLiteral("Anuluj"));
    connect(Command1, &ui::CommandButton::Click, this, &frmLanguage::Command1_Click);
    connect(Command2, &ui::CommandButton::Click, this, &frmLanguage::Command2_Click);
}

void frmLanguage::Form_Load() {
    try {
        // The file list takes a folder path of this file system.
        File1->setPath(m_state.ProgramFolder + QStringLiteral("/Language/"));
        // Runs after the folder is set, so a failing setPath skips both the translation and the
        // label, and the label keeps its "-".
        modOpisyDodatkowe::TranslateForm(m_state, *this);
        Label2->setCaption(ReadSetting(m_state, SettingKeys::kLanguageShown));
    } catch (const rt::RuntimeError&) {
        // Without its folder the window stays open with nothing to choose from.
        ui::MsgBox(m_state.Komunikaty[kInvalidLanguageFile], ui::vbInformation, m_state.AppTitle);
    }
}

void frmLanguage::Command1_Click() {
    // The name is written before the message appears, so the choice is already stored while the
    // user reads it.
    WriteSetting(m_state, SettingKeys::kLanguage, File1->FileName());
    ui::MsgBox(m_state.Komunikaty[kPleaseRestart], ui::vbInformation, m_state.AppTitle);
    unload();
}

void frmLanguage::Command2_Click() {
    unload();
}
