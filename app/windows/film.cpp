#include "app/windows/film.h"

#include "app/core/form_translation.h"
#include "app/core/window_placement.h"
#include "app/windows/program.h"

#include "platform/core/ignoring_errors.h"
#include "platform/ui/animation.h"
#include "platform/ui/key_codes.h"

Film::Film(Program& program) : Form(QStringLiteral("Film")), m_program(program) {
    setCaption(QStringLiteral("Pobieranie pomiarow (ESC aby zakonczyc)"));
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setClientSize(4080, 1200);
    setCentered(true);
    setKeyPreview(true);
    aniPobieranie = add<ui::Animation>("aniPobieranie", {120, 120, 3840, 960});
}

void Film::Form_Load() {
    modOpisyDodatkowe::TranslateForm(m_program.state, *this);
    // Without its clip the window still opens and the mode goes on; it shows no animation.
    rt::ignoringErrors([&] {
        aniPobieranie->Open(m_program.state.ProgramFolder + QStringLiteral("/pomiary.dat"));
    });
}

void Film::Form_Resize() {
    Module1::OknoNaWierzchu(*this);
}

void Film::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode == ui::vbKeyEscape) {
        // The key is spent on the command: nothing else is to act on it.
        KeyCode = 0;
        m_program.glowna->mnuCiagla_Click();
    }
}

void Film::Form_Unload(int&) {
    Module1::OknoNieNaWierzchu(*this);
    if (Glowna* glowna = m_program.glowna.ifLoaded())
        glowna->repaint();
}
