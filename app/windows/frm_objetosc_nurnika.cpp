/*
 * Builds the plunger window and leaves its working to m_density, which gets the four controls and
 * receives the button and text events. The link control is borrowed from the main window from load
 * to unload.
 */
#include "app/windows/frm_objetosc_nurnika.h"

#include "app/core/form_translation.h"
#include "app/windows/program.h"
#include "platform/ui/command_button.h"
#include "platform/ui/frame.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/text_box.h"

frmObjetoscNurnika::frmObjetoscNurnika(Program& program)
    : Form(QStringLiteral("frmObjetoscNurnika")), m_program(program) {
    setCaption(QStringLiteral("Gestosc cieczy"));
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setClientSize(3975, 1530);
    setCentered(true);
    setKeyPreview(true);
    fraRamka =
        add<ui::Frame>("fraRamka", {120, 60, 3735, 795}, QStringLiteral("Podaj objetosc nurnika:"));
    txtWartosc = addIn<ui::TextBox>(fraRamka, "txtWartosc", {120, 300, 3495, 360});
    cmdOdczyt =
        add<ui::CommandButton>("cmdOdczyt", {1320, 1020, 1215, 375}, QStringLiteral("&Odczyt"));
    cmdOK = add<ui::CommandButton>("cmdOK", {2640, 1020, 1215, 375}, QStringLiteral("&OK"));
    // The four controls are dereferenced here, so they must be created first.
    m_density = std::make_unique<LiquidDensity>(
        program.state, PlungerControls{*fraRamka, *txtWartosc, *cmdOdczyt, *cmdOK});
    QFont bold = txtWartosc->font();
    bold.setBold(true);
    txtWartosc->setFont(bold);
    // Reading starts out blocked, which leaves the typed volume and OK as the first step.
    cmdOdczyt->setEnabled(false);
    cmdOK->setDefaultButton(true);

    // The lambda reads PortWagi at the moment of the click, so it gets the value set by Form_Load
    // although the connection is made earlier.
    connect(cmdOdczyt, &ui::CommandButton::Click, this,
            [this] { m_density->cmdOdczyt_Click(PortWagi); });
    connect(cmdOK, &ui::CommandButton::Click, this, [this] { m_density->cmdOK_Click(); });
    connect(txtWartosc, &ui::TextBox::Change, this, [this] { m_density->txtWartosc_Change(); });
}

frmObjetoscNurnika::~frmObjetoscNurnika() = default;

void frmObjetoscNurnika::Form_Load() {
    modOpisyDodatkowe::TranslateForm(m_program.state, *this);
    PortWagi = m_program.glowna->MSComm1;
}

void frmObjetoscNurnika::Form_Unload(int&) {
    // The pointer is dropped before m_density closes down; the control itself belongs to the main
    // window and is not deleted.
    PortWagi = nullptr;
    m_density->Form_Unload();
}

void frmObjetoscNurnika::Form_KeyDown(int& KeyCode, int) {
    // Esc arrives here even from the text box because the constructor turned key preview on.
    if (KeyCode == ui::vbKeyEscape)
        unload();
}
