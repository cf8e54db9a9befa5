/*
 * Sends the balance's commands over the communication link and keeps the main window in step with
 * the link's state. Menu handlers build a command and pass it through one send routine, which also
 * feeds the traffic log. Link events come back the other way: a state change switches the menu
 * items and toolbar buttons, and an error may close a serial port before the user is told. A TCP
 * link, once opened, also starts a timer that reopens it after a loss.
 */
#include "app/acquisition/link_commands.h"

#include "app/acquisition/error_handling.h"
#include "app/core/comm_control.h"
#include "app/core/language.h"
#include "app/core/program_state.h"

#include "platform/core/ignoring_errors.h"
#include "platform/core/line_end.h"
#include "platform/core/runtime_error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/timer.h"
#include "platform/ui/toolbar.h"

#include <QLoggingCategory>
#include <QScopedValueRollback>

namespace {

// The link state as the main window follows it, its errors and the reopening of a closed link;
// off unless a logging rule switches it on.
Q_LOGGING_CATEGORY(lcLink, "pomiar.link", QtWarningMsg)

constexpr int kSourceSerial = 2;
constexpr int kStableImage = 22;
constexpr int kUnstableImage = 20;

} // namespace

LinkCommands::LinkCommands(const ProgramState& state, CommControl* const& MSComm1,
                           LinkControls controls, AcquisitionWindow& window)
    : m_state(state), m_comm(MSComm1), m_controls(controls), m_window(window) {}

// Tests the pointer at every use, so a control not yet set raises a run-time error that the event
// handlers swallow; callers outside them, such as those of linkOpen, receive it.
CommControl& LinkCommands::comm() const {
    if (m_comm == nullptr)
        rt::raise(rt::kObjectNotSet);
    return *m_comm;
}

void LinkCommands::OutputDataAndDebug(const QString& txt) {
    // Sent before it is logged, so a send that raises an error leaves no OUT entry in the traffic
    // log.
    comm().OutputData(txt);
    if (m_window.trafficLogOpen())
        m_window.DebugText(txt, QStringLiteral("OUT"));
}

bool LinkCommands::linkOpen() const {
    return comm().CommOpen();
}

// The check mark of mnuStabilne picks the command: checked sends CmdSendUnstable, unchecked
// CmdSendStable. The line end is added here, so the stored commands must not carry one.
void LinkCommands::OdpytajWage() {
    if (m_controls.mnuStabilne.Checked())
        OutputDataAndDebug(m_state.CmdSendUnstable + kCrLf);
    else
        OutputDataAndDebug(m_state.CmdSendStable + kCrLf);
}

void LinkCommands::mnuodczyt_Click() {
    endsSilentlyOnError([&] { OdpytajWage(); });
}

void LinkCommands::mnutara_Click() {
    endsSilentlyOnError([&] { OutputDataAndDebug(QStringLiteral("T") + kCrLf); });
}

void LinkCommands::mnuStabilne_Click() {
    endsSilentlyOnError([&] {
        // Looked up before anything changes: if the button is missing, the handler ends with the
        // menu's check mark, which OdpytajWage reads, still as it was.
        ui::ToolbarButton* stabilny = m_controls.Toolbar1.Buttons(QStringLiteral("stabilny"));
        // The tool tip being replaced is the default, so a language file without the key
        // learns the text shown now.
        const bool marking = !m_controls.mnuStabilne.Checked();
        m_controls.mnuStabilne.setChecked(marking);
        stabilny->setValue(marking ? 1 : 0);
        stabilny->setToolTipText(modOpisyDodatkowe::LangString(
            m_state, QStringLiteral("D4"),
            marking ? QStringLiteral("TB_23x") : QStringLiteral("TB_23"), stabilny->ToolTipText()));
        stabilny->setImage(marking ? kUnstableImage : kStableImage);
    });
}

void LinkCommands::MSComm1_CommIsOpen(bool State) {
    endsSilentlyOnError([&] {
        qCInfo(lcLink, "link %s: %s", State ? "open" : "closed", qUtf8Printable(loggedLinkName()));
        ui::Toolbar& toolbar = m_controls.Toolbar1;
        toolbar.Buttons(QStringLiteral("connection"))
            ->setImage(State ? QStringLiteral("connected") : QStringLiteral("disconnected"));
        // Closing does not stop the timer here, since its ticks are what bring a lost TCP link
        // back.
        if (State && comm().CommSource() == CommControl::kSourceTcp)
            m_controls.tmrEthernet.setEnabled(true);

        // Each item is switched under its own guard, so one that fails does not leave the others
        // in the old state.
        for (ui::MenuItem* item : {&m_controls.mnustart, &m_controls.mnuCiagla,
                                   &m_controls.mnuodczyt, &m_controls.mnutara})
            rt::ignoringErrors([&] { item->setEnabled(State); });
        for (const char* key : {"start", "rozpocznij", "odczyt", "tara"})
            rt::ignoringErrors(
                [&] { toolbar.Buttons(QString::fromLatin1(key))->setEnabled(State); });
    });
}

void LinkCommands::MSComm1_ErrorComm(std::int32_t Number, const QString& Description,
                                     std::int32_t Source) {
    endsSilentlyOnError([&] {
        qCInfo(lcLink, "link error %d from source %d: %s", Number, Source,
               qUtf8Printable(Description));
        // A serial port that fails while open (an unplugged adapter) fails again at every poll:
        // it is closed as a failed open leaves it, and the connection button opens it again.
        if (comm().CommSource() == kSourceSerial && comm().CommOpen()) {
            qCInfo(lcLink, "closing the failing link: %s", qUtf8Printable(loggedLinkName()));
            comm().setCommOpen(false);
        }
        // Tested only after the port is closed, so an error that comes while a box is still open
        // closes the port too but opens no second box. The rollback clears the flag even when
        // showing the box fails.
        if (m_errorBoxOpen)
            return;
        const QScopedValueRollback boxOpen(m_errorBoxOpen, true);
        ui::MsgBox(QStringLiteral("Source: ") + CommSourceText() + kCrLf + Description,
                   ui::vbCritical, QStringLiteral("Communication Error"));
    });
}

// Serial port 3 gives "Serial-3"; a source that is neither TCP nor serial gives an empty text.
QString LinkCommands::CommSourceText() const {
    switch (comm().CommSource()) {
    case CommControl::kSourceTcp:
        return QStringLiteral("TCP-") + comm().NetRemoteHost();
    case kSourceSerial:
        return QStringLiteral("Serial-") + QString::number(comm().SerialPort());
    default:
        return {};
    }
}

QString LinkCommands::loggedLinkName() const {
    // Writing a log line never ends a handler.
    QString name;
    rt::ignoringErrors([&] { name = CommSourceText(); });
    return name;
}

// A failed attempt ends silently and leaves the timer running, so the next tick tries again.
void LinkCommands::tmrEthernet_Timer() {
    endsSilentlyOnError([&] {
        if (comm().CommOpen())
            return;
        qCInfo(lcLink, "reopening the link: %s", qUtf8Printable(loggedLinkName()));
        comm().setCommOpen(true);
    });
}
