#include "app/windows/opcje.h"

#include "app/acquisition/error_handling.h"
#include "app/core/comm_control.h"
#include "app/core/form_translation.h"
#include "app/core/program_settings.h"
#include "app/windows/program.h"
#include "platform/core/ignoring_errors.h"
#include "platform/core/locale_number.h"
#include "platform/ui/check_box.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/frame.h"
#include "platform/ui/label.h"
#include "platform/ui/text_box.h"
#include "platform/ui/timer.h"

namespace {

const char* const kFormats[] = {"#0.0", "#0.00", "#0.000", "#0.0000", "#0.00000", "#0.000000"};

// Applies one stored link key. A stored text that is no number, or out of the range of its
// target, applies the key's default instead, so a hand-edited file never ends the program.
template <class Apply>
void withLinkKey(const ProgramState& state, const SettingKey& key, Apply&& apply) {
    try {
        apply(ReadSetting(state, key));
    } catch (const rt::RuntimeError&) {
        apply(key.defaultValue.toString());
    }
}

int checkValue(bool on) {
    return on ? 1 : 0;
}

} // namespace

Opcje::Opcje(Program& program) : Form(QStringLiteral("Opcje")), m_program(program) {
    setCaption(QStringLiteral("Opcje"));
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setClientSize(5910, 3615);
    setCentered(true);

    Frame1 = add<ui::Frame>("Frame1", {120, 120, 2775, 855}, QStringLiteral("Port wagi:"));
    Frame1->setEnabled(false);
    cmdSettings =
        add<ui::CommandButton>("cmdSettings", {240, 420, 2535, 375}, QStringLiteral("Komunikacja"));
    Frame3 = add<ui::Frame>("Frame3", {3015, 120, 2775, 855}, QStringLiteral("Format pomiaru:"));
    cmbFormat = addIn<ui::ComboBox>(Frame3, "cmbFormat", {120, 330, 2535, 315});
    frameFastExport =
        add<ui::Frame>("frameFastExport", {120, 1095, 5670, 735}, QStringLiteral("Szybki export"));
    chkFastExportEnabled = addIn<ui::CheckBox>(frameFastExport, "chkFastExportEnabled",
                                               {120, 330, 1335, 255}, QStringLiteral("Aktywuj"));
    Label2 = addIn<ui::Label>(frameFastExport, "Label2", {1560, 345, 1215, 255},
                              QStringLiteral("Nazwa pliku:"));
    txtFastExportFile =
        addIn<ui::TextBox>(frameFastExport, "txtFastExportFile", {2880, 300, 2655, 285});
    chkShowNote =
        add<ui::CheckBox>("chkShowNote", {120, 1980, 5670, 255},
                          QStringLiteral("Pokaz okno do edycji opisu dla nowych pomiarow"));
    chkShowSave =
        add<ui::CheckBox>("chkShowSave", {120, 2340, 5670, 255},
                          QStringLiteral("Wyswietl komunikat przypominajacy o zapisaniu pomiarow"));
    Command1 =
        add<ui::CommandButton>("Command1", {3195, 3120, 1215, 375}, QStringLiteral("&Zatwierdz"));
    Command2 =
        add<ui::CommandButton>("Command2", {4575, 3120, 1215, 375}, QStringLiteral("&Anuluj"));
    Command2->setCancel(true);
    for (const char* format : kFormats)
        cmbFormat->AddItem(QString::fromLatin1(format));

    connect(cmdSettings, &ui::CommandButton::Click, this, &Opcje::cmdSettings_Click);
    connect(Command1, &ui::CommandButton::Click, this, &Opcje::Command1_Click);
    connect(Command2, &ui::CommandButton::Click, this, &Opcje::Command2_Click);
}

CommControl& Opcje::port() const {
    if (Port == nullptr)
        rt::raise(rt::kObjectNotSet);
    return *Port;
}

void Opcje::Form_Load() {
    const ProgramState& state = m_program.state;
    modOpisyDodatkowe::TranslateForm(state, *this);
    Port = m_program.glowna->MSComm1;
    chkFastExportEnabled->setValue(checkValue(state.FastExportEnabled));
    txtFastExportFile->setText(state.FastExportFileName);
    chkShowNote->setValue(checkValue(state.PomiarShowNote));
    chkShowSave->setValue(checkValue(state.PomiarShowSave));
    // A stored format that is none of the entries shows an empty list, without a message.
    cmbFormat->setListIndex(
        cmbFormat->findText(ReadSetting(state, SettingKeys::kMasaFormatOptions), Qt::MatchExactly));
}

void Opcje::Form_Activate() {
    // The common controls need no initialisation on this platform.
}

void Opcje::cmdSettings_Click() {
    endsSilentlyOnError([&] {
        const ProgramState& state = m_program.state;
        m_program.glowna->tmrEthernet->setEnabled(false);
        port().setCommOpen(false);
        frmCommSelect& dialog = m_program.commSelect.get();
        withLinkKey(state, SettingKeys::kSpeed,
                    [&](const QString& text) { dialog.PortSpeed = LocaleNumber::toLong(text); });
        withLinkKey(state, SettingKeys::kComm, [&](const QString& text) {
            dialog.PortNumber = LocaleNumber::toInteger(text);
        });
        dialog.HostIP = ReadSetting(state, SettingKeys::kHostIP);
        withLinkKey(state, SettingKeys::kHostPort,
                    [&](const QString& text) { dialog.HostPort = LocaleNumber::toLong(text); });
        withLinkKey(state, SettingKeys::kType,
                    [&](const QString& text) { dialog.Source = LocaleNumber::toLong(text); });
        dialog.LoadSettings();
        dialog.showModal();
        // Closed by its close box, the dialog is gone: nothing was saved.
        const frmCommSelect* closed = m_program.commSelect.ifLoaded();
        if (closed == nullptr || !closed->bOK)
            return;
        WriteSetting(state, SettingKeys::kSpeed, QString::number(closed->PortSpeed));
        WriteSetting(state, SettingKeys::kComm, QString::number(closed->PortNumber));
        WriteSetting(state, SettingKeys::kHostIP, closed->HostIP);
        WriteSetting(state, SettingKeys::kHostPort, QString::number(closed->HostPort));
        WriteSetting(state, SettingKeys::kType, QString::number(closed->Source));
    });
}

void Opcje::Command1_Click() {
    ProgramState& state = m_program.state;
    // A link that fails to open is reported by the main window's error box during the
    // assignment; the options are saved and the window closes all the same.
    rt::ignoringErrors([&] {
        CommControl& comm = port();
        withLinkKey(state, SettingKeys::kSpeed, [&](const QString& text) {
            comm.setSerialBaudRate(LocaleNumber::toLong(text));
        });
        withLinkKey(state, SettingKeys::kComm, [&](const QString& text) {
            comm.setSerialPort(LocaleNumber::toInteger(text));
        });
        comm.setNetRemoteHost(ReadSetting(state, SettingKeys::kHostIP));
        withLinkKey(state, SettingKeys::kHostPort, [&](const QString& text) {
            comm.setNetRemotePort(LocaleNumber::toLong(text));
        });
        withLinkKey(state, SettingKeys::kType,
                    [&](const QString& text) { comm.setCommSource(text); });
        comm.setCommOpen(true);
        if (comm.CommSource() == CommControl::kSourceTcp)
            m_program.glowna->tmrEthernet->setEnabled(true);
    });
    WriteSetting(state, SettingKeys::kMasaFormat, cmbFormat->Text());
    state.FastExportEnabled = chkFastExportEnabled->Value() != 0;
    state.FastExportFileName = txtFastExportFile->Text();
    state.PomiarShowNote = chkShowNote->Value() != 0;
    state.PomiarShowSave = chkShowSave->Value() != 0;
    mUstawienia::ZapiszUstawienia(state);
    unload();
}

void Opcje::Command2_Click() {
    // Nothing in this window changes the control's rate or port: the link stays on the ones it
    // had, and the keys the connection dialog saved take effect at the next apply or start.
    unload();
}
