/*
 * Shows the progress of a long operation and lets ESC ask it to stop. The window moves nothing
 * itself: it only clears the shared flag Kontynuuj, which starts out false, so the operation has
 * to set it before its loop.
 */
#include "app/core/pasek.h"

#include "app/core/form_translation.h"
#include "app/core/program_state.h"
#include "app/core/window_placement.h"

#include "platform/ui/key_codes.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"

Pasek::Pasek(ProgramState& state) : Form(QStringLiteral("Pasek")), m_state(state) {
    setCaption(QStringLiteral("Tworzenie raportu (ESC aby anulowac)"));
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setClientSize(4680, 720);
    setCentered(true);
    // Key preview hands keystrokes to the form first, so ESC reaches Form_KeyDown whichever
    // control has the focus.
    setKeyPreview(true);
    ProgressBar1 = add<ui::ProgressBar>("ProgressBar1", {360, 360, 3975, 255});
    Label1 = add<ui::Label>("Label1", {360, 120, 495, 195}, QStringLiteral("0%"));
    Label3 = add<ui::Label>("Label3", {2190, 120, 495, 195}, QStringLiteral("50%"));
    Label2 = add<ui::Label>("Label2", {3960, 120, 540, 195}, QStringLiteral("100%"));
}

void Pasek::Form_Load() {
    modOpisyDodatkowe::TranslateForm(m_state, *this);
}

void Pasek::Form_Resize() {
    Module1::OknoNaWierzchu(*this);
}

void Pasek::Form_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode == ui::vbKeyEscape)
        m_state.Kontynuuj = false;
}
