// The options window in a started program: opened by the start-up when the link does not open,
// by its menu item and toolbar button; the connection dialog it fills from the settings file,
// the keys it writes, and the link it reopens, over pseudo-terminal ports and loopback TCP.
#include "app/windows/opcje.h"

#include "app/core/comm_control.h"
#include "platform/ui/check_box.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/flat_button.h"
#include "platform/ui/frame.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/text_box.h"
#include "platform/ui/timer.h"
#include "platform/ui/toolbar.h"
#include "tests/app/windows/program_folder_fixture.h"
#include "tests/support/grab_window.h"
#include "tests/support/simulated_balance.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Kind = ui::ScriptedDialogs::Kind;

// Windows are driven by answers queued on dialogs. An answer has to be queued before the action
// that opens its window, because the modal call returns once the window has closed; a dialog
// opened from inside the options is therefore queued within the outer handler.
class OpcjeTest : public test::ProgramFolderTest {
protected:
    // Starts with the link open on serial port 3.
    Glowna& startOnPort3() {
        // The device has to exist before start(), which opens the link that Type=2 (serial) and
        // Comm=3 name.
        ports.add(3);
        settings("Type=2\r\nComm=3\r\n");
        Glowna& glowna = start();
        // EXPECT, since gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(glowna.MSComm1->CommOpen());
        return glowna;
    }
    // Shows the options from the menu; the handler acts in the window while it is open.
    void showOptions(Glowna& glowna, std::function<void(Opcje&)> handler) {
        // The cast is unchecked, so the next modal window must be Opcje. The handlers passed in
        // also close it, with a button or Esc, so that trigger() can return.
        dialogs->answerModal([handler](ui::Form& window) { handler(static_cast<Opcje&>(window)); });
        glowna.mnuopcje->trigger();
    }
    QString setting(const QString& key) const {
        // An absent key reads as an empty string, so this cannot tell a missing key from one
        // stored empty.
        return QSettings(folder.filePath("ustawienia.ini"), QSettings::IniFormat)
            .value(key)
            .toString();
    }
    std::vector<QString> modalWindows() const {
        std::vector<QString> names;
        // A modal window is logged with its name as the text; message boxes are filtered out and
        // the order shown is kept.
        for (const auto& shown : dialogs->shown(Kind::ModalWindow))
            names.push_back(shown.text);
        return names;
    }
};

// Speed=19200 reaches the control, while BaudRate=4800 and ComPort=6 have no effect: without a
// Comm key the port stays 1.
TEST_F(OpcjeTest, ALinkThatDoesNotOpenShowsTheErrorThenTheOptionsWhoseCancelLeavesTheLink) {
    settings(test::refusedTcpLink() + "Speed=19200\r\nBaudRate=4800\r\nComPort=6\r\n");
    dialogs->answerMessageBox(ui::vbOK);
    // Starts as true so that the later check fails if the handler does not run.
    bool mainWindowShownMeanwhile = true;
    dialogs->answerModal([&](ui::Form& window) {
        // The main window is already loaded at this point, so ifLoaded() gives a pointer, but it
        // is not yet visible.
        mainWindowShownMeanwhile = program.glowna.ifLoaded()->isVisible();
        static_cast<Opcje&>(window).Command2->click();
    });
    Glowna& glowna = start();
    const auto& shown = dialogs->shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Communication Error");
    EXPECT_EQ(shown[1].kind, Kind::ModalWindow);
    EXPECT_EQ(shown[1].text, "Opcje");
    EXPECT_FALSE(mainWindowShownMeanwhile);
    EXPECT_TRUE(glowna.isVisible());
    EXPECT_EQ(glowna.MSComm1->SerialBaudRate(), 19200);
    EXPECT_EQ(glowna.MSComm1->SerialPort(), 1);
    EXPECT_FALSE(program.opcje.isLoaded());
}

// Type=0 means no source, so no link error comes before the options and one queued answer is
// enough.
TEST_F(OpcjeTest, NoSourceAtStartOpensTheOptions) {
    settings("Type=0\r\n");
    cancelOptions();
    start();
    EXPECT_EQ(modalWindows(), std::vector<QString>{"Opcje"});
}

TEST_F(OpcjeTest, TheMenuItemAndTheToolbarButtonOpenTheOptions) {
    Glowna& glowna = startOnPort3();
    // One answer per opening, first for the menu item and then for the button; none may be left at
    // the end.
    cancelOptions();
    cancelOptions();
    glowna.mnuopcje->trigger();
    emit glowna.Toolbar1->ButtonClick(glowna.Toolbar1->Buttons("opcje"));
    EXPECT_EQ(modalWindows(), (std::vector<QString>{"Opcje", "Opcje"}));
    EXPECT_EQ(dialogs->pendingAnswers(), 0u);
}

TEST_F(OpcjeTest, TheWindowShowsTheProgramSettingsAndApplyingSavesThem) {
    Glowna& glowna = startOnPort3();
    // Set after the start and before the window opens, because the window fills these controls
    // from the state when it is shown.
    program.state.FastExportEnabled = true;
    program.state.FastExportFileName = "Szybki";
    program.state.PomiarShowSave = true;
    showOptions(glowna, [&](Opcje& window) {
        EXPECT_EQ(window.Caption(), "Opcje");
        EXPECT_EQ(window.Port, glowna.MSComm1);
        EXPECT_EQ(window.chkFastExportEnabled->Value(), 1);
        EXPECT_EQ(window.txtFastExportFile->Text(), "Szybki");
        EXPECT_EQ(window.chkShowNote->Value(), 0);
        EXPECT_EQ(window.chkShowSave->Value(), 1);
        EXPECT_EQ(window.cmbFormat->ListCount(), 6);
        // The file has no MasaFormat key here; the window then selects five decimals although the
        // running state holds four.
        EXPECT_EQ(window.cmbFormat->Text(), "#0.00000");
        EXPECT_FALSE(window.Frame1->isEnabled());
        const QString grabs = qEnvironmentVariable("POMIAR_GRAB_FOLDER", folder.path());
        EXPECT_TRUE(test::grabToPng(&window, QDir(grabs).filePath("opcje.png")));
        window.chkShowNote->setValue(1);
        window.chkFastExportEnabled->setValue(0);
        window.txtFastExportFile->setText("Inny");
        window.Command1->click();
    });
    EXPECT_FALSE(program.opcje.isLoaded());
    // Applying writes the chosen format to the file and leaves state.MasaFormat as it was, whereas
    // PomiarShowNote changes in both.
    EXPECT_EQ(setting("ustawienia/MasaFormat"), "#0.00000");
    EXPECT_EQ(program.state.MasaFormat, "#0.0000");
    // Check box values 1 and 0 are stored as the words True and False.
    EXPECT_EQ(setting("ustawienia/pomiarShowNote"), "True");
    EXPECT_EQ(setting("EXPORT/fastExportEnabled"), "False");
    EXPECT_EQ(setting("EXPORT/fastExportFileName"), "Inny");
    EXPECT_TRUE(program.state.PomiarShowNote);
    EXPECT_TRUE(glowna.MSComm1->CommOpen());
}

TEST_F(OpcjeTest, AStoredFormatOutsideTheListShowsNoChoiceAndIsStoredEmpty) {
    Glowna& glowna = startOnPort3();
    // Rewritten after the start, so the window has to read the format from the file as it opens.
    // "0.0 g" matches no list entry, which gives ListIndex -1.
    settings("Type=2\r\nComm=3\r\nMasaFormat=0.0 g\r\n");
    showOptions(glowna, [](Opcje& window) {
        EXPECT_EQ(window.cmbFormat->ListIndex(), -1);
        window.Command1->click();
    });
    // The raw bytes are searched because setting() would return an empty string for a missing key
    // too.
    EXPECT_TRUE(settingsFile().contains("MasaFormat=\r\n")) << settingsFile().toStdString();
}

TEST_F(OpcjeTest, SavingTheConnectionDialogWritesTheFiveKeysAndLeavesTheLinkClosed) {
    Glowna& glowna = startOnPort3();
    // Switched on by hand, so that finding it off later shows that the connection button stopped
    // it.
    glowna.tmrEthernet->setEnabled(true);
    showOptions(glowna, [&](Opcje& window) {
        dialogs->answerModal([&](ui::Form& shown) {
            auto& dialog = static_cast<frmCommSelect&>(shown);
            // The link is already closed when the dialog appears, before anything is chosen in it.
            EXPECT_FALSE(glowna.MSComm1->CommOpen());
            EXPECT_EQ(dialog.cmbSerialPort->Text(), "3");
            EXPECT_EQ(dialog.PortSpeed, 9600);
            // The list index is the number of the source: index 1, TCP, is written as Type=1.
            dialog.cmbSource->setListIndex(1);
            dialog.txtIP->setText("127.0.0.1");
            dialog.txtPortTCP->setText("4100");
            dialog.cmdOK->click();
        });
        window.cmdSettings->click();
        EXPECT_FALSE(glowna.tmrEthernet->Enabled());
        EXPECT_FALSE(glowna.MSComm1->CommOpen());
        // Cancelling the options afterwards neither takes back the keys the dialog wrote nor
        // reopens the link.
        window.Command2->click();
    });
    EXPECT_EQ(setting("ustawienia/Type"), "1");
    EXPECT_EQ(setting("ustawienia/HostIP"), "127.0.0.1");
    EXPECT_EQ(setting("ustawienia/HostPort"), "4100");
    // Speed and Comm are written too, with the serial values the dialog was filled with, although
    // the source is now TCP.
    EXPECT_EQ(setting("ustawienia/Speed"), "9600");
    EXPECT_EQ(setting("ustawienia/Comm"), "3");
    EXPECT_FALSE(glowna.MSComm1->CommOpen());
    EXPECT_FALSE(glowna.tmrEthernet->Enabled());
}

TEST_F(OpcjeTest, CancellingOrClosingTheConnectionDialogWritesNothing) {
    Glowna& glowna = startOnPort3();
    // Taken after the start, because the start itself writes keys into the file.
    const QByteArray before = settingsFile();
    for (const bool closeBox : {false, true}) {
        showOptions(glowna, [&](Opcje& window) {
            dialogs->answerModal([&](ui::Form& shown) {
                auto& dialog = static_cast<frmCommSelect&>(shown);
                // Another source is chosen first, so that a dialog that saved on leaving would
                // alter the file.
                dialog.cmbSource->setListIndex(0);
                if (closeBox)
                    dialog.close();
                else
                    dialog.cmdClose->click();
            });
            window.cmdSettings->click();
            window.Command2->click();
        });
    }
    EXPECT_EQ(settingsFile(), before);
    EXPECT_FALSE(program.commSelect.isLoaded());
    // Leaving the dialog, by button or close box, does not restore the link that was closed to
    // show it.
    EXPECT_FALSE(glowna.MSComm1->CommOpen());
    EXPECT_FALSE(glowna.tmrEthernet->Enabled());
}

TEST_F(OpcjeTest, ApplyingAnUnreachableTcpLinkShowsTheErrorAndStartsTheReconnectTimer) {
    Glowna& glowna = startOnPort3();
    settings(test::refusedTcpLink());
    dialogs->answerMessageBox(ui::vbOK);
    showOptions(glowna, [](Opcje& window) { window.Command1->click(); });
    // Entry 0 is the options window and entry 1 the error raised while it was being applied; the
    // start on port 3 showed nothing.
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_TRUE(dialogs->shown()[1].text.startsWith("Source: TCP-127.0.0.1\r\n"));
    EXPECT_EQ(glowna.MSComm1->CommSource(), 1);
    EXPECT_FALSE(glowna.MSComm1->CommOpen());
    // After the failed open the control stays on the TCP source, closed, with the timer running.
    // The format is saved all the same.
    EXPECT_TRUE(glowna.tmrEthernet->Enabled());
    EXPECT_EQ(glowna.tmrEthernet->Interval(), 5000);
    EXPECT_EQ(setting("ustawienia/MasaFormat"), "#0.00000");
    EXPECT_FALSE(program.opcje.isLoaded());
}

TEST_F(OpcjeTest, ApplyingWhileTheSerialLinkIsOpenReopensItOnTheOldPort) {
    // Port 4 exists as well, so staying on port 3 cannot be put down to a missing device.
    ports.add(4);
    Glowna& glowna = startOnPort3();
    settings("Type=2\r\nComm=4\r\nSpeed=19200\r\n");
    showOptions(glowna, [](Opcje& window) { window.Command1->click(); });
    EXPECT_TRUE(glowna.MSComm1->CommOpen());
    // With the link open, applying keeps the port and rate in use: Comm=4 and Speed=19200 from the
    // file do not replace 3 and 9600.
    EXPECT_EQ(glowna.MSComm1->SerialPort(), 3);
    EXPECT_EQ(glowna.MSComm1->SerialBaudRate(), 9600);
}

// Values that are no numbers are replaced one by one: "two" gives source 2, "fast" gives 9600 and
// "x" gives 4001. During the start, a Type that is no number ends the program instead.
TEST_F(OpcjeTest, StoredLinkKeysThatAreNoNumbersGoOnWithTheirDefaults) {
    Glowna& glowna = startOnPort3();
    settings("Type=two\r\nComm=3\r\nSpeed=fast\r\nHostPort=x\r\n");
    showOptions(glowna, [&](Opcje& window) {
        dialogs->answerModal([&](ui::Form& shown) {
            auto& dialog = static_cast<frmCommSelect&>(shown);
            EXPECT_EQ(dialog.PortSpeed, 9600);
            EXPECT_EQ(dialog.HostPort, 4001);
            EXPECT_EQ(dialog.Source, 2);
            dialog.cmdClose->click();
        });
        window.cmdSettings->click();
        // The connection button has closed the link, so applying has to open it anew, with these
        // defaults.
        window.Command1->click();
    });
    EXPECT_TRUE(glowna.MSComm1->CommOpen());
    EXPECT_EQ(glowna.MSComm1->CommSource(), 2);
    EXPECT_EQ(glowna.MSComm1->SerialBaudRate(), 9600);
    EXPECT_EQ(glowna.MSComm1->NetRemotePort(), 4001);
}

TEST_F(OpcjeTest, EscCancelsAndLeavesTheRateAndPortOfTheControlWhetherOrNotTheLinkIsOpen) {
    Glowna& glowna = startOnPort3();
    settings("Type=2\r\nComm=3\r\nBaudRate=4800\r\nComPort=6\r\n");
    for (const bool open : {true, false}) {
        // The first pass cancels over an open link and the second over a closed one; both states
        // must survive.
        glowna.MSComm1->setCommOpen(open);
        // The key goes to the combo box and not to the window, so Esc has to work from a control
        // inside it.
        showOptions(glowna,
                    [](Opcje& window) { QTest::keyClick(window.cmbFormat, Qt::Key_Escape); });
        EXPECT_FALSE(program.opcje.isLoaded());
        EXPECT_EQ(glowna.MSComm1->SerialBaudRate(), 9600);
        EXPECT_EQ(glowna.MSComm1->SerialPort(), 3);
        EXPECT_EQ(glowna.MSComm1->CommOpen(), open);
    }
}

TEST_F(OpcjeTest, AfterCancelTheConnectionButtonReopensTheLinkToTheConfiguredBalance) {
    const QStringList logCommands{"--log-commands"};
    // com1 is the port the control has without a Comm key, so a reopen that lost the configured
    // port would reach this balance. The command logs tell which of the two was asked.
    test::SimulatedBalance other(QDir(ports.deviceFolder()).filePath("com1"), logCommands);
    test::SimulatedBalance configured(QDir(ports.deviceFolder()).filePath("com3"), logCommands);
    // Both have to be ready before the start, which opens the link at once.
    ASSERT_TRUE(other.ready() && configured.ready());
    settings("Type=2\r\nComm=3\r\n");
    Glowna& glowna = start();
    ASSERT_TRUE(glowna.MSComm1->CommOpen());
    showOptions(glowna, [&](Opcje& window) {
        dialogs->answerModal(
            [](ui::Form& shown) { static_cast<frmCommSelect&>(shown).cmdClose->click(); });
        window.cmdSettings->click();
        window.Command2->click();
    });
    ASSERT_FALSE(glowna.MSComm1->CommOpen());
    emit glowna.Toolbar1->ButtonClick(glowna.Toolbar1->Buttons("connection"));
    ASSERT_TRUE(glowna.MSComm1->CommOpen());
    // The reading command, stable ("S") or immediate ("SI"), whichever the start chose.
    const auto readings = [](test::SimulatedBalance& balance) {
        return balance.received("S") + balance.received("SI");
    };
    glowna.mnuodczyt_Click();
    // Waiting comes first: a check of the other balance before the command has arrived anywhere
    // would prove nothing.
    ASSERT_TRUE(test::waitUntil([&] { return readings(configured) == 1; }));
    EXPECT_EQ(readings(other), 0);
    EXPECT_EQ(glowna.MSComm1->SerialPort(), 3);
}

} // namespace
