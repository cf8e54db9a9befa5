/*
 * Edits the stored chart settings as plain text in boxes. Form_Load copies the settings into the
 * controls, the two check boxes switch their groups of text boxes on and off, and Command1_Click
 * runs its checks in order before it writes anything. After the last check it saves, gives the
 * shared data control a new query and refreshes it, so the chart draws from the new rows. The
 * enabled state is flipped and not computed from the ticks, so the state set up in the constructor
 * has to match the check boxes.
 */
#include "app/series/wykresopcje.h"

#include "app/core/error_box.h"
#include "app/core/form_translation.h"
#include "app/core/program_state.h"
#include "app/series/chart_host.h"
#include "app/series/chart_settings.h"
#include "platform/core/leading_number.h"
#include "platform/db/data_control.h"
#include "platform/ui/check_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frame.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/label.h"
#include "platform/ui/msgbox_style.h"
#include "platform/ui/text_box.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Lets through digits, Backspace and the listed characters; any other key is discarded.
void allowDigitsAnd(int& KeyAscii, QStringView others) {
    // KeyAscii is a reference, so writing 0 to it is what cancels the key. In Text1 a "-" passes
    // through unchanged, while a "." becomes 0.
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    if (!digit && KeyAscii != ui::vbKeyBack && !others.contains(QChar(KeyAscii)))
        KeyAscii = 0;
}

// A number typed with "," as its decimal separator.
double typedNumber(const ui::TextBox& box) {
    // "12,5" becomes "12.5" before it is parsed; the box itself keeps the comma.
    return LeadingNumber(box.Text().replace(QLatin1Char(','), QLatin1Char('.')));
}

// A check box value from a stored text: its leading number rounded half to even, ticked
// unless that is 0.
int storedTick(const ProgramState& state, const QString& key) {
    // A stored 0.5 rounds to 0 and leaves the box clear, 1.5 rounds to 2 and ticks it, and so does
    // -1. The result is 0 or 1 whatever number was stored.
    return std::nearbyint(ChartSettings::number(state, key)) != 0 ? 1 : 0;
}

// Each call flips the boxes, so two calls cancel out. It must run exactly once per change of the
// check box, or the boxes end up enabled in the wrong mode.
void invertEnabled(std::initializer_list<ui::TextBox*> boxes) {
    for (ui::TextBox* box : boxes)
        box->setEnabled(!box->isEnabled());
}

} // namespace

// The state, the data control and the chart host are kept as references, so all three must outlive
// the window.
Wykresopcje::Wykresopcje(ProgramState& state, db::DataControl& Adodc3, ChartHost& host)
    : Form(QStringLiteral("Wykresopcje")), m_state(state), m_Adodc3(Adodc3), m_host(host) {
    setCaption(QStringLiteral("Ustawienia wykresu"));
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setClientSize(4935, 3855);
    setCentered(true);

    Frame1 = add<ui::Frame>("Frame1", {120, 60, 4695, 1335}, QStringLiteral("Os OY"));
    Check1 = addIn<ui::CheckBox>(Frame1, "Check1", {240, 300, 4215, 255},
                                 QStringLiteral("Dopasuj automatycznie"));
    // Ticked means automatic scale, which agrees with the disabled Text1 and Text2 below. The
    // handlers are not connected yet, so setting the value here cannot flip them.
    Check1->setValue(1);
    Label1 = addIn<ui::Label>(Frame1, "Label1", {240, 780, 615, 255}, QStringLiteral("Min:"));
    Text1 = addIn<ui::TextBox>(Frame1, "Text1", {840, 735, 1215, 315});
    Text1->setEnabled(false);
    Label2 = addIn<ui::Label>(Frame1, "Label2", {2640, 780, 615, 255}, QStringLiteral("Max:"));
    Text2 = addIn<ui::TextBox>(Frame1, "Text2", {3240, 735, 1215, 315});
    Text2->setEnabled(false);

    Frame2 = add<ui::Frame>("Frame2", {120, 1560, 4695, 1695});
    // The check box stands on the frame's top edge as its title, covering the edge behind it.
    chkLiczba = add<ui::CheckBox>("chkLiczba", {240, 1500, 2895, 255},
                                  QStringLiteral("Pokazuj ostatnie pomiary"));
    chkLiczba->setAutoFillBackground(true);
    Label5 = addIn<ui::Label>(Frame2, "Label5", {240, 420, 2895, 255},
                              QStringLiteral("Liczba ostatnich pomiarow:"));
    txtLiczba = addIn<ui::TextBox>(Frame2, "txtLiczba", {3240, 375, 1215, 315});
    // Three characters leave room for a count of up to 999.
    txtLiczba->setMaxLength(3);
    txtLiczba->setEnabled(false);
    Label4 =
        addIn<ui::Label>(Frame2, "Label4", {240, 840, 2895, 255}, QStringLiteral("Dolna granica:"));
    txtMin = addIn<ui::TextBox>(Frame2, "txtMin", {3240, 795, 1215, 315});
    txtMin->setEnabled(false);
    Label3 = addIn<ui::Label>(Frame2, "Label3", {240, 1260, 2895, 255},
                              QStringLiteral("Gorna granica:"));
    txtMax = addIn<ui::TextBox>(Frame2, "txtMax", {3240, 1215, 1215, 315});
    txtMax->setEnabled(false);

    Command1 =
        add<ui::CommandButton>("Command1", {960, 3360, 1335, 375}, QStringLiteral("&Zapisz"));
    Command2 =
        add<ui::CommandButton>("Command2", {2640, 3360, 1335, 375}, QStringLiteral("&Anuluj"));
    // Connected last, so that none of the starting values above runs a handler.
    connectHandlers();
}

void Wykresopcje::connectHandlers() {
    connect(Check1, &ui::CheckBox::Click, this, &Wykresopcje::Check1_Click);
    connect(chkLiczba, &ui::CheckBox::Click, this, &Wykresopcje::chkLiczba_Click);
    connect(Command1, &ui::CommandButton::Click, this, &Wykresopcje::Command1_Click);
    connect(Command2, &ui::CommandButton::Click, this, &Wykresopcje::Command2_Click);
    // The axis limits may be negative, so these two boxes also accept a minus sign.
    for (ui::TextBox* box : {Text1, Text2}) {
        connect(box, &ui::TextBox::KeyPress, this,
                [](int& KeyAscii) { allowDigitsAnd(KeyAscii, u",-"); });
        connect(box, &ui::TextBox::GotFocus, box, &ui::TextBox::selectAllText);
    }
    // The limit lines take a decimal comma but no typed minus sign.
    for (ui::TextBox* box : {txtMax, txtMin})
        connect(box, &ui::TextBox::KeyPress, this,
                [](int& KeyAscii) { allowDigitsAnd(KeyAscii, u","); });
    connect(txtLiczba, &ui::TextBox::KeyPress, this,
            [](int& KeyAscii) { allowDigitsAnd(KeyAscii, u""); });
}

void Wykresopcje::Form_Load() {
    using namespace ChartSettings;
    modOpisyDodatkowe::TranslateForm(m_state, *this);
    Check1->setValue(storedTick(m_state, kOYAuto));
    Text1->setText(text(m_state, kOYMin));
    Text2->setText(text(m_state, kOYMax));
    chkLiczba->setValue(storedTick(m_state, kLiczba));
    txtLiczba->setText(text(m_state, kLiczbaPom));
    txtMax->setText(text(m_state, kMax));
    txtMin->setText(text(m_state, kMin));
}

void Wykresopcje::Check1_Click() {
    invertEnabled({Text1, Text2});
}

void Wykresopcje::chkLiczba_Click() {
    invertEnabled({txtLiczba, txtMax, txtMin});
}

// Each failed check returns before the first save, so the stored settings stay as they were and
// the window stays open for correction.
void Wykresopcje::Command1_Click() {
    using namespace ChartSettings;
    const auto& messages = m_state.Komunikaty;
    // The two boxes work in opposite senses: a clear Check1 makes its limits required, a ticked
    // chkLiczba makes its fields required.
    const bool fixedScale = Check1->Value() == 0;
    const bool lastMode = chkLiczba->Value() == 1;
    if (fixedScale && (Text1->Text().isEmpty() || Text2->Text().isEmpty())) {
        ui::MsgBox(messages[17], ui::vbOKOnly, messages[46]);
        return;
    }
    // The texts are compared as numbers, since as text "10" would sort before "9". A minimum of
    // 5,5 with a maximum of -2 is refused; equal limits pass.
    if (fixedScale && typedNumber(*Text1) > typedNumber(*Text2)) {
        ui::MsgBox(messages[18], ui::vbOKOnly, messages[46]);
        return;
    }
    if (lastMode && txtLiczba->Text().isEmpty())
        return;
    // Typing lets only digits in; a pasted text that is no whole number is refused as a zero
    // count is, so only a whole number is stored and reaches the chart's query.
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]+$"));
    const bool countIsWhole = wholeNumber.match(txtLiczba->Text()).hasMatch();
    // "007" passes as 7, "000" is refused as zero, and "1,5" fails the pattern. With the mode off
    // the count is not checked.
    if (lastMode && (!countIsWhole || txtLiczba->Text().toInt() == 0)) {
        ui::MsgBox(messages[19], ui::vbOKOnly, messages[45]);
        return;
    }
    if (lastMode && (txtMin->Text().isEmpty() || txtMax->Text().isEmpty()))
        return;

    // Closing is the last step in the block, so an exception from a save or the refresh skips it
    // and the window stays open.
    showingErrors([&] {
        save(m_state, kOYAuto, QString::number(Check1->Value()));
        save(m_state, kOYMax, Text2->Text());
        save(m_state, kOYMin, Text1->Text());
        save(m_state, kLiczba, QString::number(chkLiczba->Value()));
        // The count and its limits are stored even when the mode is off, so Form_Load shows them
        // again next time.
        save(m_state, kLiczbaPom, txtLiczba->Text());
        save(m_state, kMax, txtMax->Text());
        save(m_state, kMin, txtMin->Text());
        // The query has to be in place before Refresh, which fetches the rows by it, and the chart
        // is redrawn only after that.
        m_Adodc3.setRecordSource(chartRowsQuery(lastMode, lastCount(txtLiczba->Text())));
        m_Adodc3.Refresh();
        if (m_state.WykresOtwarty)
            m_host.UstawWykres();
        unload();
    });
}

// Nothing is written to the settings before Command1_Click, so closing here is enough to drop the
// edits.
void Wykresopcje::Command2_Click() {
    unload();
}
