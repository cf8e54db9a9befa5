/*
 * Edits two kinds of data that are kept in different ways. The cycle windows are rows of the main
 * window's recordset and change at once, through the Nowy editor or by deletion, while the period
 * and the switch stay in the controls until Form_Unload stores them and passes them to the main
 * window. The grid and the recordset each have a current row: the RowColChange handler carries the
 * grid's choice to the recordset, and showCurrentRow carries the recordset's position back.
 */
#include "app/windows/cykl.h"

#include "app/acquisition/cycle_settings.h"
#include "app/acquisition/error_handling.h"
#include "app/core/form_translation.h"
#include "app/core/window_placement.h"
#include "app/windows/program.h"

#include "platform/core/ignoring_errors.h"
#include "platform/core/locale_number.h"
#include "platform/db/recordset.h"
#include "platform/db/recordset_model.h"
#include "platform/ui/check_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frame.h"
#include "platform/ui/label.h"
#include "platform/ui/text_box.h"
#include "platform/ui/toolbar.h"

#include <QHeaderView>

namespace {

constexpr int kCycleOffImage = 12;
constexpr int kCycleOnImage = 13;

} // namespace

// Every control is created before the signals are connected. The grid gets only its columns here;
// its rows arrive in Form_Load.
Cykl::Cykl(Program& program) : Form(QStringLiteral("Cykl")), m_program(program) {
    setCaption(QStringLiteral("Ustawienia cyklu"));
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setClientSize(3840, 5475);
    setCentered(true);

    Frame1 = add<ui::Frame>("Frame1", {120, 60, 3600, 735}, QStringLiteral("Odczyt z wagi co (s):"));
    Text1 = addIn<ui::TextBox>(Frame1, "Text1", {240, 300, 1095, 315});
    lblCzasCyklu = addIn<ui::Label>(Frame1, "lblCzasCyklu", {1560, 330, 1695, 255});
    Frame2 = add<ui::Frame>("Frame2", {120, 870, 3600, 615}, QStringLiteral("Praca cykliczna:"));
    Check1 = addIn<ui::CheckBox>(Frame2, "Check1", {240, 270, 2055, 255}, QStringLiteral("Wlaczona"));
    Frame3 = add<ui::Frame>("Frame3", {120, 1560, 3600, 3255},
                            QStringLiteral("Zakresy cykli (sekundy)"));
    DataGrid1 = addIn<ui::DataGrid>(Frame3, "DataGrid1", {120, 270, 2025, 2835});
    DataGrid1->AddColumn(QStringLiteral("Start"), QStringLiteral("start"));
    DataGrid1->AddColumn(QStringLiteral("Stop"), QStringLiteral("Stop"));
    Command1 = addIn<ui::CommandButton>(Frame3, "Command1", {2265, 270, 1215, 375},
                                        QStringLiteral("&Nowy"));
    Command2 = addIn<ui::CommandButton>(Frame3, "Command2", {2265, 735, 1215, 375},
                                        QStringLiteral("&Edytuj"));
    Command3 = addIn<ui::CommandButton>(Frame3, "Command3", {2265, 1200, 1215, 375},
                                        QStringLiteral("&Usun"));
    Command4 = add<ui::CommandButton>("Command4", {2595, 4950, 1125, 405},
                                      QStringLiteral("&Wyjscie"));
    Command4->setCancel(true);

    connect(Check1, &ui::CheckBox::Click, this, &Cykl::Check1_Click);
    connect(Command1, &ui::CommandButton::Click, this, &Cykl::Command1_Click);
    connect(Command2, &ui::CommandButton::Click, this, &Cykl::Command2_Click);
    connect(Command3, &ui::CommandButton::Click, this, &Cykl::Command3_Click);
    connect(Command4, &ui::CommandButton::Click, this, &Cykl::Command4_Click);
    connect(Text1, &ui::TextBox::GotFocus, this, &Cykl::Text1_GotFocus);
    connect(Text1, &ui::TextBox::Validate, this, &Cykl::Text1_Validate);
    // The grid's selected row is the current cycle window.
    connect(DataGrid1, &ui::DataGrid::RowColChange, this, [this] {
        db::Recordset* windows = m_program.glowna->data.Adodc4.recordset();
        // Grid rows count from 0 and recordset positions from 1, so row 2 becomes position 3. A
        // negative row means nothing is selected and leaves the position alone.
        if (windows != nullptr && DataGrid1->Row() >= 0)
            rt::ignoringErrors([&] { windows->setAbsolutePosition(DataGrid1->Row() + 1); });
    });
}

// The grid needs its model before showCurrentRow can select in it, and Text1 needs its text before
// PokazCzasCyklu can work out the label from it.
void Cykl::Form_Load() {
    ProgramState& state = m_program.state;
    modOpisyDodatkowe::TranslateForm(state, *this);
    m_rows = new db::RecordsetModel(&m_program.glowna->data.Adodc4, this);
    DataGrid1->setDataSource(m_rows);
    // The two columns share the grid's width.
    DataGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    showCurrentRow();
    Text1->setText(CycleSettings::read(state, QString::fromUtf16(CycleSettings::kTimerKey)));
    // A switch too large for the box leaves it clear.
    rt::ignoringErrors(
        [&] { Check1->setValue(LocaleNumber::toInteger(CycleSettings::CycleSwitch(state))); });
    // Called directly so that the frame matches the box even when the stored switch could not be
    // read and the value was never set.
    Check1_Click();
    PokazCzasCyklu();
}

void Cykl::Form_Resize() {
    Module1::OknoNaWierzchu(*this);
}

// Stores the two settings first and then brings the main window into line with them. A runtime
// error skips the remaining steps and is shown in a message; Cancel is never set, so the window
// closes all the same.
void Cykl::Form_Unload(int&) {
    ProgramState& state = m_program.state;
    try {
        CycleSettings::save(state, QString::fromUtf16(CycleSettings::kTimerKey), Text1->Text());
        CycleSettings::save(state, QString::fromUtf16(CycleSettings::kCyklKey),
                            QString::number(Check1->Value()));
        Glowna& glowna = m_program.glowna.get();
        glowna.lTim2 = CycleSettings::PeriodTicks(Text1->Text());
        glowna.Toolbar1->Buttons(QStringLiteral("cykl"))
            ->setImage(Check1->Value() != 0 ? kCycleOnImage : kCycleOffImage);
        // Rows may have been added, edited or deleted while the window was open, so the first
        // cycle window is loaded again from them.
        CycleSettings::LoadFirstCycleWindow(state, glowna.data.Adodc4);
    } catch (const rt::RuntimeError& error) {
        ui::MsgBox(QStringLiteral("Error %1 (%2) in procedure Form_Unload of Form Cykl")
                       .arg(error.number())
                       .arg(error.description()),
                   ui::vbOKOnly);
    }
}

// With the switch off, the grid and its three buttons disappear. Command4 stands on the form
// itself and stays visible, so the window can still be closed.
void Cykl::Check1_Click() {
    WlaczRamke(Frame3, Check1->Value() != 0);
}

void Cykl::WlaczRamke(ui::Frame* frame, bool on) {
    frame->setEnabled(on);
    // Only direct children of the frame match, and entries that are not widgets are passed over.
    // The frame itself stays visible, just disabled.
    for (const ui::ControlEntry& entry : controls())
        if (auto* control = qobject_cast<QWidget*>(entry.object);
            control != nullptr && control->parentWidget() == frame)
            control->setVisible(on);
}

// The label is worked out from Text1 as it stands, so this must follow every change made to the
// box from code.
void Cykl::PokazCzasCyklu() {
    // A stored period too large to show leaves the label empty.
    try {
        lblCzasCyklu->setCaption(CycleSettings::PeriodLabelText(Text1->Text()));
    } catch (const rt::RuntimeError&) {
        lblCzasCyklu->setCaption({});
    }
}

void Cykl::Text1_GotFocus() {
    Text1->setSelection(0, static_cast<int>(Text1->Text().size()));
}

// The checked text replaces what was typed, and the label is then computed from the corrected
// text. Cancel is left alone, so focus is never held in the box.
void Cykl::Text1_Validate(int&) {
    Text1->setText(CycleSettings::CheckedPeriodText(Text1->Text()));
    PokazCzasCyklu();
}

void Cykl::Command1_Click() {
    openEditor(true);
}

void Cykl::Command2_Click() {
    endsSilentlyOnError([&] { openEditor(false); });
}

// The flag has to be set before nowy.get(), because the editor loads inside that call and may
// close itself there. That is why isLoaded is asked afterwards, and a refused row shows no editor.
void Cykl::openEditor(bool adding) {
    m_program.state.NowyCykl = adding;
    // This window is kept on top by Form_Resize, so it gives up that place first; otherwise it
    // could cover the modal editor.
    Module1::OknoNieNaWierzchu(*this);
    // The editor closes itself while it loads when it cannot take the selected row.
    Nowy& editor = m_program.nowy.get();
    if (m_program.nowy.isLoaded())
        editor.showModal();
    showCurrentRow();
}

void Cykl::Command3_Click() {
    endsSilentlyOnError([&] {
        db::Recordset* windows = m_program.glowna->data.Adodc4.recordset();
        if (windows == nullptr || windows->RecordCount() == 0)
            return;
        // The deleted row can no longer serve as the current one, so the recordset moves to the
        // first row if one is left. Deleting the second of three rows therefore selects the first,
        // not a neighbour.
        windows->Delete();
        if (windows->RecordCount() > 0)
            windows->MoveFirst();
        showCurrentRow();
    });
}

// There is no way to discard the settings here, since unloading runs Form_Unload, which stores
// them.
void Cykl::Command4_Click() {
    m_program.cykl.unload();
}

// The reverse of the RowColChange handler: position 3 selects row 2, and row 2 sets position 3, so
// one answering the other changes nothing. With no current record the grid's selection stays as it
// is.
void Cykl::showCurrentRow() {
    const db::Recordset* windows = m_program.glowna->data.Adodc4.recordset();
    if (windows != nullptr && windows->AbsolutePosition() > 0)
        DataGrid1->setRow(windows->AbsolutePosition() - 1);
}
