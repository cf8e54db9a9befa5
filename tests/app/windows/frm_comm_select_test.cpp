// The connection dialog over pseudo-terminal ports: the lists LoadSettings fills, the frame of
// the chosen source, the values the handlers keep, and how each way of closing ends.
#include "app/windows/frm_comm_select.h"

#include "platform/ui/combo_box.h"
#include "platform/ui/flat_button.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/text_box.h"
#include "platform/ui/themed_frame.h"
#include "tests/app/core/test_program.h"
#include "tests/support/controls_registration.h"
#include "tests/support/grab_window.h"
#include "tests/support/open_port.h"
#include "tests/support/serial_ports.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QStringList entries(const ui::ComboBox& list) {
    QStringList texts;
    for (int i = 0; i < list.ListCount(); ++i)
        texts << list.List(i);
    return texts;
}

// The position in the result is the source number, 0 for no choice, 1 for TCP and 2 for RS-232.
// isHidden() reads each frame's own state, so this also works while the dialog itself has not been
// shown.
std::vector<bool> framesShown(const frmCommSelect& dialog) {
    std::vector<bool> shown;
    for (const ui::ThemedFrame* frame : dialog.frameSource)
        shown.push_back(!frame->isHidden());
    return shown;
}

class FrmCommSelectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(test::registerBuiltControls()); }

    // The values the options window hands over from the settings file.
    void loadWith(std::int32_t source, std::int16_t port, std::int32_t speed,
                  const QString& host = "127.0.0.1", std::int32_t hostPort = 4001) {
        // All five values must be in place before LoadSettings, which fills the lists and picks
        // the entries and the frame from them.
        dialog.Source = source;
        dialog.PortNumber = port;
        dialog.PortSpeed = speed;
        dialog.HostIP = host;
        dialog.HostPort = hostPort;
        dialog.LoadSettings();
    }

    // The simulated ports come first and the state before the dialog that refers to it, so the
    // dialog is destroyed before either.
    test::SerialPorts ports;
    test::TestProgram program;
    frmCommSelect dialog{program.state};
};

TEST_F(FrmCommSelectTest, SerialSourceShowsItsFrameAtTheMarkerWithThePresentPortsAndTheRate) {
    ports.add(1);
    ports.add(3);
    // Port 1 held by another program is listed like a free one.
    const win32::HANDLE held = test::openPort(1);
    ASSERT_NE(held, win32::INVALID_HANDLE_VALUE);
    dialog.load();
    loadWith(2, 3, 19200);
    // The port is released only after the lists are filled, so it was in use while they were made.
    win32::CloseHandle(held);
    EXPECT_EQ(framesShown(dialog), (std::vector<bool>{false, false, true}));
    // The frame of the chosen source is moved to the place of imgPos, so the frames may lie
    // anywhere in the design.
    EXPECT_EQ(dialog.frameSource[2]->pos(), dialog.imgPos->pos());
    EXPECT_EQ(entries(*dialog.cmbSerialPort), QStringList({"1", "3"}));
    EXPECT_EQ(dialog.cmbSerialPort->Text(), "3");
    EXPECT_EQ(dialog.cmbBR->Text(), "19200");
    EXPECT_EQ(dialog.cmbSource->Text(), "RS-232");
    EXPECT_FALSE(dialog.cmbScaleAddress->isEnabled());
    EXPECT_EQ(dialog.Caption(), "Konfiguracja polaczen");

    const QString grabs = qEnvironmentVariable("POMIAR_GRAB_FOLDER", program.path(""));
    EXPECT_TRUE(test::grabToPng(&dialog, QDir(grabs).filePath("frm_comm_select_serial.png")));
}

// Port 5 is not among 1 and 2, so the list has no choice. OK still keeps PortNumber at 5, because
// only a choice in the list changes it. OK hides the dialog without unloading it, which lets the
// caller read the values.
TEST_F(FrmCommSelectTest, AStoredPortThatIsAbsentIsNotChosenAndIsSavedAgain) {
    ports.add(1);
    ports.add(2);
    ui::ScopedScriptedDialogs dialogs;
    // The action is queued before showModal(), which does not return until the dialog has been
    // closed or hidden.
    dialogs->answerModal(
        [](ui::Form& window) { static_cast<frmCommSelect&>(window).cmdOK->click(); });
    loadWith(2, 5, 9600);
    EXPECT_EQ(dialog.cmbSerialPort->ListIndex(), -1);
    dialog.showModal();
    EXPECT_TRUE(dialog.bOK);
    EXPECT_TRUE(dialog.isLoaded());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.PortNumber, 5);
    EXPECT_EQ(dialog.PortSpeed, 9600);
}

TEST_F(FrmCommSelectTest, ChoosingASourceShowsOnlyItsFrameAndSetsTheSource) {
    loadWith(2, 1, 9600);
    // Choosing an entry in code runs the same handler as a choice by hand, and the entry's index
    // equals its source number.
    dialog.cmbSource->setListIndex(1);
    EXPECT_EQ(framesShown(dialog), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(dialog.Source, 1);
    dialog.cmbSource->setListIndex(0);
    EXPECT_EQ(framesShown(dialog), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(dialog.frameSource[0]->Caption(), "Brak wyboru");
    EXPECT_EQ(dialog.Source, 0);
}

// LoadSettings runs twice on one dialog, so the lists must be emptied before they are filled: 7
// rates and 99 addresses, not double. Port 7 appears between the two calls and must be found by
// the second, so the ports are looked up on every load.
TEST_F(FrmCommSelectTest, EachUseHoldsEveryEntryOnceAndThePortsPresentThen) {
    ports.add(2);
    loadWith(1, 2, 4800);
    ports.add(7);
    loadWith(1, 2, 4800);
    EXPECT_EQ(entries(*dialog.cmbBR),
              QStringList({"4800", "9600", "14400", "19200", "38400", "57600", "115200"}));
    // The addresses run from "1", so index 98 holds "99".
    EXPECT_EQ(dialog.cmbScaleAddress->ListCount(), 99);
    EXPECT_EQ(dialog.cmbScaleAddress->List(98), "99");
    EXPECT_EQ(entries(*dialog.cmbSource), QStringList({"---", "TCP", "RS-232"}));
    EXPECT_EQ(dialog.cmbSource->ItemData(2), 2);
    EXPECT_EQ(entries(*dialog.cmbSerialPort), QStringList({"2", "7"}));
    EXPECT_EQ(framesShown(dialog), (std::vector<bool>{false, true, false}));
}

TEST_F(FrmCommSelectTest, ValuesFollowTheBoxesAndAPortTextThatIsNoNumberKeepsTheLastPort) {
    ports.add(4);
    loadWith(1, 1, 9600, "10.0.0.5", 5000);
    EXPECT_EQ(dialog.txtIP->Text(), "10.0.0.5");
    EXPECT_EQ(dialog.txtPortTCP->Text(), "5000");
    dialog.txtIP->setText("balance.local");
    // Each setText reaches the handler at once. 4002 is taken, and the empty text, "40x" and
    // 99999999999, which exceeds the 32-bit range, leave it unchanged.
    dialog.txtPortTCP->setText("4002");
    dialog.txtPortTCP->setText("");
    dialog.txtPortTCP->setText("40x");
    dialog.txtPortTCP->setText("99999999999");
    // Index 6 is the last rate, 115200, and index 0 is port 4, the only one present. Both are
    // taken although the TCP frame is the one shown.
    dialog.cmbBR->setListIndex(6);
    dialog.cmbSerialPort->setListIndex(0);
    EXPECT_EQ(dialog.HostIP, "balance.local");
    EXPECT_EQ(dialog.HostPort, 4002);
    EXPECT_EQ(dialog.PortSpeed, 115200);
    EXPECT_EQ(dialog.PortNumber, 4);
}

// Neither source 7 nor rate 1200 is in its list, so nothing is selected and no frame is shown. The
// values themselves stay, so an unusual setting is not lost by merely opening the dialog.
TEST_F(FrmCommSelectTest, ARateOrSourceOutsideTheListsShowsNoChoiceAndKeepsItsValue) {
    loadWith(7, 1, 1200);
    EXPECT_EQ(dialog.cmbBR->ListIndex(), -1);
    EXPECT_EQ(dialog.cmbSource->ListIndex(), -1);
    EXPECT_EQ(framesShown(dialog), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(dialog.PortSpeed, 1200);
    EXPECT_EQ(dialog.Source, 7);
}

// The two queued actions are used in order, Cancel for the first showModal() and the close box for
// the second.
TEST_F(FrmCommSelectTest, CancelHidesTheDialogAndTheCloseBoxUnloadsItNotSaved) {
    ui::ScopedScriptedDialogs dialogs;
    dialogs->answerModal(
        [](ui::Form& window) { static_cast<frmCommSelect&>(window).cmdClose->click(); });
    dialogs->answerModal([](ui::Form& window) { window.close(); });
    loadWith(1, 1, 9600);
    // Set to true before each showing, so the false that follows proves that this way of closing
    // clears it.
    dialog.bOK = true;
    dialog.showModal();
    EXPECT_FALSE(dialog.bOK);
    EXPECT_TRUE(dialog.isLoaded());
    // Cancel left the dialog loaded, so the same object can be shown again. The close box then
    // unloads it.
    dialog.bOK = true;
    dialog.showModal();
    EXPECT_FALSE(dialog.bOK);
    EXPECT_FALSE(dialog.isLoaded());
}

} // namespace
