/*
 * Lets the user choose how to reach the balance, keeping the choice in the members Source, HostIP,
 * HostPort, PortNumber and PortSpeed. LoadSettings copies these into the controls, and from then
 * on every change in a control is written back to its member at once. The buttons only set bOK and
 * hide the dialog, so the members can still be read afterwards. As cancelling does not restore
 * them, bOK has to be checked before they are used.
 */
#include "app/windows/frm_comm_select.h"

#include "app/acquisition/error_handling.h"
#include "app/core/comm_info_control.h"
#include "app/core/form_translation.h"
#include "platform/core/ignoring_errors.h"
#include "platform/core/locale_number.h"
#include "platform/core/pump_messages.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/flat_button.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/text_box.h"
#include "platform/ui/themed_frame.h"

namespace {

const char* const kRates[] = {"4800", "9600", "14400", "19200", "38400", "57600", "115200"};
// The order matters: an entry's position is the value of Source and also the index of its panel in
// frameSource.
const char* const kSources[] = {"---", "TCP", "RS-232"};
constexpr int kScaleAddresses = 99;

// Chooses the entry whose text is the value; with none, the list keeps no choice.
void chooseEntry(ui::ComboBox& list, const QString& value) {
    // Needs an exact match, so 9600 finds the second rate, while 960 finds nothing.
    list.setListIndex(list.findText(value, Qt::MatchExactly));
}

} // namespace

frmCommSelect::frmCommSelect(const ProgramState& state)
    : Form(QStringLiteral("frmCommSelect")), m_state(state) {
    setCaption(QStringLiteral("Konfiguracja polaczen"));
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setClientSize(4800, 3420);
    setCentered(true);

    Label2[0] = add<ui::Label>({QStringLiteral("Label2"), 0}, {120, 120, 2535, 255},
                               QStringLiteral("Wybierz typ komunikacji"));
    cmbSource = add<ui::ComboBox>("cmbSource", {120, 390, 2535, 315});
    imgPos = add<ui::PictureBox>("imgPos", {120, 840, 4560, 1815});
    // In the same order as kSources, so each title belongs to the source with that index.
    const char* const frames[] = {"Brak wyboru", "Wlasciwosci TCP", "Wlasciwosci RS-232"};
    // The panels start at 4920, beyond the client width of 4800, and are stacked at 120, 2055 and
    // 3990, so they neither show nor overlap while parked.
    for (int i = 0; i < 3; ++i) {
        // Parked beside the dialog; the chosen one moves to the marker.
        frameSource[i] =
            add<ui::ThemedFrame>({QStringLiteral("frameSource"), i},
                                 {4920, 120 + 1935 * i, 4560, 1815}, QString::fromUtf8(frames[i]));
        frameSource[i]->setHidden(true);
    }
    Label2[1] = addIn<ui::Label>(frameSource[1], {QStringLiteral("Label2"), 1},
                                 {240, 420, 1455, 255}, QStringLiteral("IP/DNS wagi:"));
    txtIP = addIn<ui::TextBox>(frameSource[1], "txtIP", {1800, 390, 2535, 285});
    // Set before the handlers are connected, so this starting text does not reach HostIP.
    // LoadSettings replaces it with the member's value.
    txtIP->setText(QStringLiteral("192.168.0.100"));
    Label2[2] = addIn<ui::Label>(frameSource[1], {QStringLiteral("Label2"), 2},
                                 {240, 840, 1455, 255}, QStringLiteral("Port TCP:"));
    txtPortTCP = addIn<ui::TextBox>(frameSource[1], "txtPortTCP", {1800, 810, 1095, 285});
    txtPortTCP->setText(QStringLiteral("4001"));
    Label2[3] = addIn<ui::Label>(frameSource[2], {QStringLiteral("Label2"), 3},
                                 {240, 420, 1455, 255}, QStringLiteral("Numer portu:"));
    cmbSerialPort = addIn<ui::ComboBox>(frameSource[2], "cmbSerialPort", {1800, 390, 1335, 315});
    Label2[4] = addIn<ui::Label>(frameSource[2], {QStringLiteral("Label2"), 4},
                                 {240, 840, 1455, 255}, QStringLiteral("Predkosc:"));
    cmbBR = addIn<ui::ComboBox>(frameSource[2], "cmbBR", {1800, 810, 1335, 315});
    Label2[5] = addIn<ui::Label>(frameSource[2], {QStringLiteral("Label2"), 5},
                                 {240, 1260, 1455, 255}, QStringLiteral("Adres wagi:"));
    cmbScaleAddress =
        addIn<ui::ComboBox>(frameSource[2], "cmbScaleAddress", {1800, 1230, 1335, 315});
    Label2[5]->setEnabled(false);
    cmbScaleAddress->setEnabled(false);
    CommInfo1 = new CommInfoControl(QStringLiteral("Quorvel_2.CommInfo"), this);
    CommInfo1->setObjectName(QStringLiteral("CommInfo1"));
    cmdOK = add<ui::FlatButton>("cmdOK", {2085, 2880, 1215, 375}, QStringLiteral("Zapisz"));
    cmdClose = add<ui::FlatButton>("cmdClose", {3465, 2880, 1215, 375}, QStringLiteral("Anuluj"));

    connect(cmbSource, &ui::ComboBox::Click, this, &frmCommSelect::cmbSource_Click);
    connect(cmbSerialPort, &ui::ComboBox::Click, this, &frmCommSelect::cmbSerialPort_Click);
    connect(cmbBR, &ui::ComboBox::Click, this, &frmCommSelect::cmbBR_Click);
    connect(txtIP, &ui::TextBox::Change, this, &frmCommSelect::txtIP_Change);
    connect(txtPortTCP, &ui::TextBox::Change, this, &frmCommSelect::txtPortTCP_Change);
    connect(cmdOK, &ui::FlatButton::Click, this, &frmCommSelect::cmdOK_Click);
    connect(cmdClose, &ui::FlatButton::Click, this, &frmCommSelect::cmdClose_Click);
    connect(CommInfo1, &CommInfoControl::SerialExist, this, &frmCommSelect::CommInfo1_SerialExist);
}

frmCommSelect::~frmCommSelect() = default;

void frmCommSelect::Form_Load() {
    modOpisyDodatkowe::TranslateForm(m_state, *this);
}

void frmCommSelect::Form_Unload(int&) {
    // Only the close box unloads the dialog: the caller reads that as not saved.
    bOK = false;
}

// Fills every list before choosing in it, since an entry can be chosen only once it exists.
// Clearing each list first lets this run again without doubling the entries.
void frmCommSelect::LoadSettings() {
    // Must come before the enumeration, because CommInfo1_SerialExist adds the ports to this list
    // one by one.
    cmbSerialPort->Clear();
    // A failing enumeration leaves the list with the ports found so far.
    rt::ignoringErrors([&] { CommInfo1->EnumAll(); });
    // Lets events that are still waiting be handled before the port is chosen at the end.
    PumpMessages();
    cmbScaleAddress->Clear();
    for (int address = 1; address <= kScaleAddresses; ++address)
        cmbScaleAddress->AddItem(QString::number(address));
    cmbBR->Clear();
    for (const char* rate : kRates)
        cmbBR->AddItem(QString::fromLatin1(rate));
    cmbSource->Clear();
    for (int source = 0; source < 3; ++source)
        cmbSource->AddItem(QString::fromLatin1(kSources[source]), source);
    // A stored rate, source or port that none of the lists holds shows no choice and keeps its
    // value for the save.
    chooseEntry(*cmbBR, QString::number(PortSpeed));
    txtIP->setText(HostIP);
    txtPortTCP->setText(QString::number(HostPort));
    // An index outside the list is skipped, so an unknown Source is neither shown nor changed
    // here.
    if (Source >= 0 && Source < cmbSource->ListCount())
        cmbSource->setListIndex(Source);
    chooseEntry(*cmbSerialPort, QString::number(PortNumber));
}

// All panels are hidden before the chosen one is shown, so at most one is visible. With no choice
// it stops there, and Source keeps its value.
void frmCommSelect::cmbSource_Click() {
    for (ui::ThemedFrame* frame : frameSource)
        frame->setHidden(true);
    const int chosen = cmbSource->ListIndex();
    if (chosen < 0)
        return;
    ui::ThemedFrame* frame = frameSource.at(static_cast<std::size_t>(cmbSource->ItemData(chosen)));
    // The picture box serves as the marker for where the visible panel belongs.
    frame->move(imgPos->pos());
    frame->setHidden(false);
    // The list index and the item data are both 0 to 2 in the same order, so either one would name
    // the source.
    Source = chosen;
}

// Having no choice is ignored, so clearing the list or failing to find the stored port does not
// overwrite PortNumber.
void frmCommSelect::cmbSerialPort_Click() {
    if (cmbSerialPort->ListIndex() >= 0)
        endsSilentlyOnError([&] { PortNumber = LocaleNumber::toInteger(cmbSerialPort->Text()); });
}

void frmCommSelect::cmbBR_Click() {
    // The highest rate, 115200, does not fit in 16 bits, so the text is read as a long.
    if (cmbBR->ListIndex() >= 0)
        PortSpeed = LocaleNumber::toLong(cmbBR->Text());
}

void frmCommSelect::txtIP_Change() {
    HostIP = txtIP->Text();
}

// Runs on every edit, so the last valid value may be a half-typed one: deleting "4001" from the
// end passes through 400, 40 and 4, and the empty box leaves HostPort at 4.
void frmCommSelect::txtPortTCP_Change() {
    // While the box holds no whole number (empty while typing, letters, out of range) the port
    // keeps its last valid value.
    endsSilentlyOnError([&] { HostPort = LocaleNumber::toLong(txtPortTCP->Text()); });
}

// Hides and does not unload, because Form_Unload would set bOK back to false before the caller
// could read it.
void frmCommSelect::cmdOK_Click() {
    bOK = true;
    hide();
}

void frmCommSelect::cmdClose_Click() {
    bOK = false;
    hide();
}

// Lists every reported port, whatever the second argument says. The text is the bare number, which
// chooseEntry compares with PortNumber and cmbSerialPort_Click turns back into a number.
void frmCommSelect::CommInfo1_SerialExist(int CommPort, bool) {
    cmbSerialPort->AddItem(QString::number(CommPort));
}
