/*
 * Builds the chart window's controls and fills them when the form loads: UstawWykres draws the
 * chart from Adodc3, then the report is read from the database behind Adodc1 and decides the
 * window's height. RaportDoWykresu repeats only the report part. Right-clicks lead to one popup,
 * whose command prints the form.
 */
#include "app/series/wykres.h"

#include "app/core/data_controls.h"
#include "app/core/error_box.h"
#include "app/core/form_translation.h"
#include "app/core/program_state.h"
#include "app/series/print_failure.h"
#include "app/series/stored_report.h"
#include "app/series/ustaw_wykres.h"
#include "platform/db/recordset_model.h"
#include "platform/ui/chart.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/label.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/mouse_pointer.h"
#include "platform/ui/print_document.h"
#include "platform/ui/text_box.h"

#include <optional>

namespace {

// Where the family is not installed, the hint makes Qt pick a font of the same kind.
QFont designFont(const QString& family, double points, QFont::StyleHint hint) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setStyleHint(hint);
    return font;
}

} // namespace

Wykres::Wykres(ProgramState& state, DataControls& data)
    : Form(QStringLiteral("Wykres")), m_state(state), m_data(data),
      m_chartRows(new db::RecordsetModel(&data.Adodc3, this)) {
    setCaption(QStringLiteral("Wykres"));
    setClientSize(9180, 7185);
    setKeyPreview(true);

    mnu = addMenu("mnu", QStringLiteral("Menu"));
    // Hidden as a menu of its own; it serves as the popup that openPopupOnRightButton shows.
    mnu->setVisible(false);
    mnudrukuj = addMenu("mnudrukuj", QStringLiteral("&Drukuj"), mnu);

    MSChart1 = add<ui::Chart>("MSChart1", {120, 0, 8775, 4935});
    txtPodpis = add<ui::TextBox>("txtPodpis", {120, 5040, 8775, 735});
    txtPodpis->setFont(designFont(QStringLiteral("Arial"), 11.25, QFont::SansSerif));
    txtPodpis->setBorderStyle(1);
    // The report comes from the balance as it printed it: "&" is text, not an access key.
    lblRaport = add<ui::Label>("lblRaport", {2040, 5880, 4935, 3405});
    lblRaport->setFont(designFont(QStringLiteral("Courier New"), 8.25, QFont::TypeWriter));
    lblRaport->setUseMnemonic(false);
    lblRaport->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    connect(mnudrukuj, &ui::MenuItem::Click, this, &Wykres::mnudrukuj_Click);
    connect(MSChart1, &ui::Chart::MouseDown, this,
            [this](int Button, int, double, double) { openPopupOnRightButton(Button); });
    connect(lblRaport, &ui::Label::MouseDown, this,
            [this](int Button, int, double, double) { openPopupOnRightButton(Button); });
}

std::optional<QString> Wykres::storedReport() const {
    // A database whose report cannot be read shows why; the chart goes on without a report.
    std::optional<QString> report;
    // A failed read throws before the assignment, so the result stays empty, as for a table
    // without a report.
    showingErrors([&] { report = StoredReport::read(m_data.Adodc1.ConnectionString()); });
    return report;
}

void Wykres::Form_Load() {
    modOpisyDodatkowe::TranslateForm(m_state, *this);
    Module1::UstawWykres(m_state, m_data, *this);
    const std::optional<QString> report = storedReport();
    if (report.has_value())
        lblRaport->setCaption(*report);
    // The report label starts at 5880, so a height of 6200 leaves at most 320 units of it in view.
    setHeight(report.has_value() ? kHeightWithReport : kHeightWithoutReport);
}

void Wykres::RaportDoWykresu() {
    const std::optional<QString> report = storedReport();
    lblRaport->setCaption(report.value_or(QString()));
    // Without a report the label is emptied but the height stays, so a window already at 8760 does
    // not shrink.
    if (report.has_value())
        setHeight(kHeightWithReport);
}

void Wykres::Form_Unload(int& /*Cancel*/) {
    m_state.WykresOtwarty = false;
}

void Wykres::Form_KeyDown(int& KeyCode, int /*Shift*/) {
    if (KeyCode == ui::vbKeyEscape) {
        // With key preview on, the form gets the key before the focused control; zero marks it as
        // used up.
        KeyCode = 0;
        unload();
    }
}

void Wykres::Form_MouseDown(int Button, int /*Shift*/, double /*X*/, double /*Y*/) {
    openPopupOnRightButton(Button);
}

void Wykres::openPopupOnRightButton(int Button) {
    if (Button == ui::vbRightButton)
        PopupMenu(mnu);
}

void Wykres::mnudrukuj_Click() {
    // The typed caption prints as plain text, without its box.
    txtPodpis->setBorderStyle(0);
    try {
        ui::PrintForm(*this);
    } catch (const rt::RuntimeError& error) {
        // Pointer and border are put back before the message appears, so the window looks normal
        // behind it.
        ui::setMousePointer(ui::vbDefault);
        txtPodpis->setBorderStyle(1);
        // Message 16 is the one shown for printer error 482.
        ShowPrintFailure(m_state, error, 16);
        return;
    }
    txtPodpis->setBorderStyle(1);
}
