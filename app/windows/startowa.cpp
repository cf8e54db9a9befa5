/*
 * Uses the loading of a hidden window to carry out start-up steps: it sets the date formats, loads
 * the main window, fills its ChMax and ChMin from the settings and shows it. Errors are not caught
 * here but left to the caller.
 */
#include "app/windows/startowa.h"

#include "app/core/form_translation.h"
#include "app/core/program_settings.h"
#include "app/windows/program.h"
#include "platform/core/locale_number.h"
#include "platform/core/user_locale.h"
#include "platform/ui/check_box.h"
#include "platform/ui/frame.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"

Startowa::Startowa(Program& program) : Form(QStringLiteral("Startowa")), m_program(program) {
    setCaption(QStringLiteral("Teralis Pondero"));
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setClientSize(5400, 2400);
    setCentered(true);
    Shape1 = add<ui::Frame>("Shape1", {120, 120, 5160, 2160});
    Picture1 = addIn<ui::PictureBox>(Shape1, "Picture1", {240, 360, 960, 960});
    Label1 = addIn<ui::Label>(Shape1, "Label1", {1440, 720, 3480, 495},
                              QStringLiteral("Trwa uruchamianie programu..."));
}

void Startowa::Form_Load() {
    ProgramState& state = m_program.state;
    modOpisyDodatkowe::TranslateForm(state, *this);
    hide();
    // Both formats are set before the main window loads, so that load already runs with them; 5
    // March 2024 is then 2024-03-05 in the short form.
    win32::SetLocaleInfoA(0, win32::LOCALE_SSHORTDATE, "yyyy-MM-dd");
    win32::SetLocaleInfoA(0, win32::LOCALE_SLONGDATE, "d MMMM yyyy");
    // The first touch of the main window runs its whole load before the value is converted.
    Glowna& glowna = m_program.glowna.get();
    glowna.ChMax->setValue(LocaleNumber::toInteger(ReadSetting(state, SettingKeys::kMax)));
    glowna.ChMin->setValue(LocaleNumber::toInteger(ReadSetting(state, SettingKeys::kMin)));
    // Comes last, after both values are in place.
    m_program.glowna->Show();
}
