/*
 * Lets the user type the start and stop of one cycle window and stores them through the main
 * window's Adodc4 data control. The load chooses between adding and editing by NowyCykl, filling
 * the boxes only for an edit, and remembers the current row position. Confirming runs refusal
 * first and write only when it returns 0; a refused entry or a failed write shows a message and
 * leaves the editor open, while success or cancel unloads it. The write reads NowyCykl again, so
 * the flag has to keep its value while the editor is open.
 */
#include "app/windows/nowy.h"

#include "app/core/form_translation.h"
#include "app/core/message_table.h"
#include "app/core/window_placement.h"
#include "app/windows/program.h"

#include "platform/core/ignoring_errors.h"
#include "platform/core/leading_number.h"
#include "platform/core/runtime_error.h"
#include "platform/db/recordset.h"
#include "platform/ui/command_button.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frame.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/label.h"
#include "platform/ui/text_box.h"

namespace {

// These numbers index Komunikaty, so they must agree with the message table. refusal returns 0 for
// an accepted entry, which is why no reason may have the number 0.
constexpr int kStopBeforeStart = 9;
constexpr int kEmptyField = 10;
constexpr int kZeroField = 11;
constexpr int kOverlaps = 12;
constexpr int kInformationTitle = 47;
// Nine digits always fit the whole-number fields of table cykl.
constexpr int kLongestNumber = 9;

// Setting KeyAscii to 0 cancels the keystroke. Backspace reaches KeyPress as a character too, so
// it has to be let through or typing errors could not be erased with it; a minus sign or decimal
// point is dropped.
void filterDigits(int& KeyAscii) {
    if ((KeyAscii < '0' || KeyAscii > '9') && KeyAscii != ui::vbKeyBack)
        KeyAscii = 0;
}

void selectAll(ui::TextBox* box) {
    box->setSelection(0, static_cast<int>(box->Text().size()));
}

} // namespace

Nowy::Nowy(Program& program) : Form(QStringLiteral("Nowy")), m_program(program) {
    setCaption(QStringLiteral("Nowy cykl"));
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setClientSize(3360, 1965);
    setCentered(true);

    Frame1 = add<ui::Frame>("Frame1", {120, 60, 3120, 1215}, QStringLiteral("Wpisz dane cyklu"));
    Label1 = addIn<ui::Label>(Frame1, "Label1", {240, 300, 1215, 255}, QStringLiteral("Start:"));
    Text1 = addIn<ui::TextBox>(Frame1, "Text1", {240, 600, 1215, 315});
    Label2 = addIn<ui::Label>(Frame1, "Label2", {1680, 300, 1215, 255}, QStringLiteral("Stop:"));
    Text2 = addIn<ui::TextBox>(Frame1, "Text2", {1680, 600, 1215, 315});
    Command1 =
        add<ui::CommandButton>("Command1", {120, 1425, 1455, 405}, QStringLiteral("&Zatwierdz"));
    Command1->setDefaultButton(true);
    Command2 =
        add<ui::CommandButton>("Command2", {1785, 1425, 1455, 405}, QStringLiteral("&Anuluj"));
    Command2->setCancel(true);
    for (ui::TextBox* box : {Text1, Text2})
        box->setMaxLength(kLongestNumber);

    connect(Command1, &ui::CommandButton::Click, this, &Nowy::Command1_Click);
    connect(Command2, &ui::CommandButton::Click, this, &Nowy::Command2_Click);
    connect(Text1, &ui::TextBox::GotFocus, this, &Nowy::Text1_GotFocus);
    connect(Text2, &ui::TextBox::GotFocus, this, &Nowy::Text2_GotFocus);
    connect(Text1, &ui::TextBox::KeyPress, this, &Nowy::Text1_KeyPress);
    connect(Text2, &ui::TextBox::KeyPress, this, &Nowy::Text2_KeyPress);
}

void Nowy::Form_Load() {
    try {
        modOpisyDodatkowe::TranslateForm(m_program.state, *this);
        db::Recordset* windows = m_program.glowna->data.Adodc4.recordset();
        if (windows == nullptr)
            rt::raise(rt::kObjectNotSet);
        if (!m_program.state.NowyCykl) {
            setCaption(QStringLiteral("Edytuj cykl"));
            Text1->setText(windows->Fields(0).toString());
            Text2->setText(windows->Fields(1).toString());
        }
        // Taken when adding too, because a refused new row also makes write return to this
        // position.
        m_position = windows->AbsolutePosition();
    } catch (const rt::RuntimeError&) {
        m_program.nowy.unload();
    }
}

void Nowy::Form_Unload(int&) {
    // ifLoaded leaves a settings window that is not loaded alone, where get would load it just
    // because the editor closes.
    if (Cykl* settings = m_program.cykl.ifLoaded())
        Module1::OknoNaWierzchu(*settings);
}

void Nowy::Text1_GotFocus() {
    selectAll(Text1);
}

void Nowy::Text2_GotFocus() {
    selectAll(Text2);
}

void Nowy::Text1_KeyPress(int& KeyAscii) {
    filterDigits(KeyAscii);
}

void Nowy::Text2_KeyPress(int& KeyAscii) {
    filterDigits(KeyAscii);
}

// Start 20 with stop 10 gives 9, two empty boxes or an empty start with stop 5 give 10, and start
// 0 with stop 5 gives 11. Equal values other than 0 are accepted, since only a smaller stop is
// refused.
int Nowy::refusal() const {
    const double start = LeadingNumber(Text1->Text());
    const double stop = LeadingNumber(Text2->Text());
    // The order matters: an empty stop reads as 0, so it is below a start first.
    if (stop < start)
        return kStopBeforeStart;
    if (Text1->Text().isEmpty() || Text2->Text().isEmpty())
        return kEmptyField;
    if (start == 0 || stop == 0)
        return kZeroField;
    return 0;
}

void Nowy::Command1_Click() {
    const ProgramState& state = m_program.state;
    if (const int refused = refusal(); refused != 0) {
        ui::MsgBox(state.Komunikaty[refused], ui::vbOKOnly, state.Komunikaty[message::kErrorTitle]);
        return;
    }
    if (write()) {
        m_program.nowy.unload();
        return;
    }
    ui::MsgBox(state.Komunikaty[kOverlaps], ui::vbOKOnly, state.Komunikaty[kInformationTitle]);
}

bool Nowy::write() {
    db::DataControl& Adodc4 = m_program.glowna->data.Adodc4;
    try {
        db::Recordset& windows = *Adodc4.recordset();
        // Without AddNew the two fields set below go into the current row, which is what an edit
        // needs.
        if (m_program.state.NowyCykl)
            windows.AddNew();
        windows.setField(QStringLiteral("start"), Text1->Text());
        windows.setField(QStringLiteral("Stop"), Text2->Text());
        windows.Update();
        windows.MoveFirst();
        return true;
    } catch (const rt::RuntimeError&) {
        // The row the store refused is dropped; the current window goes back where it was.
        rt::ignoringErrors([&] {
            Adodc4.Refresh();
            db::Recordset* windows = Adodc4.recordset();
            // The row count is read after the Refresh: with 3 rows, position 2 is restored, while
            // 0 or 4 is skipped.
            if (m_position >= 1 && m_position <= windows->RecordCount())
                windows->setAbsolutePosition(m_position);
        });
        return false;
    }
}

void Nowy::Command2_Click() {
    m_program.nowy.unload();
}
