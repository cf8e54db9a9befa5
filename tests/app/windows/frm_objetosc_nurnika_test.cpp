// The liquid-density wizard in a started program whose balance is a pseudo-terminal the test
// plays: "&Odczyt" asks the balance straight through the control, its reply reaches the box
// through the main window's one-shot, and closing the wizard returns frames to the table.
#include "app/windows/frm_objetosc_nurnika.h"

#include "app/core/comm_control.h"
#include "platform/core/user_locale.h"
#include "platform/db/recordset.h"
#include "platform/ui/command_button.h"
#include "platform/ui/frame.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/text_box.h"
#include "tests/app/windows/program_folder_fixture.h"
#include "tests/support/grab_window.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class WizardTest : public test::ProgramFolderTest {
protected:
    // The C locale fixes the decimal point, so "25.5" and "1.00000" read the same on every
    // machine. The setting reaches beyond one test object, hence the reset in the destructor.
    WizardTest() { rt::setUserLocale(QLocale::c()); }
    ~WizardTest() override { rt::resetUserLocale(); }

    // The port and the settings must both exist before start(), which opens the balance's port.
    // Comm=3 in the settings has to match the number given to ports.add. The check on CommOpen
    // makes a failed start visible here and not as a later timeout.
    Glowna& startOnPort3() {
        balance = &ports.add(3);
        settings("Type=2\r\nComm=3\r\n");
        Glowna& glowna = start();
        EXPECT_TRUE(glowna.MSComm1->CommOpen());
        return glowna;
    }
    // Presses "&Odczyt"; the balance takes the immediate-reading command and replies.
    void read(frmObjetoscNurnika& wizard, const QByteArray& reply) {
        // The reply goes out after the four command bytes have been taken, as a real balance would
        // answer. It reaches the box later, through the one-shot, so callers must wait and not
        // look at the text at once. The button has to be enabled, which it is not in the volume
        // step.
        wizard.cmdOdczyt->click();
        EXPECT_EQ(balance->receive(4), "SI\r\n");
        balance->send(reply);
    }
    // Runs the wizard from the hidden menu item; the handler acts while it is open.
    void runWizard(Glowna& glowna, std::function<void(frmObjetoscNurnika&)> handler) {
        // The handler is queued first because it runs while trigger() is still busy with the modal
        // wizard. It must close the wizard itself.
        dialogs->answerModal(
            [handler](ui::Form& window) { handler(static_cast<frmObjetoscNurnika&>(window)); });
        glowna.mnuCiecze->trigger();
    }
    // Counts the weighings in the table, which tells whether a frame went there or to the wizard.
    int storedRows(Glowna& glowna) { return glowna.data.Adodc1.recordset()->RecordCount(); }

    test::PtyPort* balance = nullptr;
};

// The numbers give (25.5 - 15.5) / 10 = 1: the mass in air less the mass in the liquid, divided by
// the plunger's volume, shown with five decimals.
TEST_F(WizardTest, AVolumeAndTwoReadingsGiveTheDensityAndEscReturnsFramesToTheTable) {
    Glowna& glowna = startOnPort3();
    runWizard(glowna, [&](frmObjetoscNurnika& wizard) {
        EXPECT_TRUE(program.state.PomiarCieczy);
        EXPECT_EQ(wizard.Caption(), "Gestosc cieczy");
        // The volume is typed, so the balance cannot be asked in this step.
        EXPECT_FALSE(wizard.cmdOdczyt->isEnabled());
        QTest::keyClicks(wizard.txtWartosc, "10");
        QTest::keyClick(wizard.txtWartosc, Qt::Key_Return);
        EXPECT_EQ(wizard.fraRamka->Caption(), "Masa nurnika w powietrzu:");
        // A mass must come from the balance: the typed 7 is refused and OK stays disabled until a
        // reading fills the box.
        QTest::keyClicks(wizard.txtWartosc, "7");
        EXPECT_EQ(wizard.txtWartosc->Text(), "");
        EXPECT_FALSE(wizard.cmdOK->isEnabled());

        read(wizard, "    25.5000 g\r\n");
        EXPECT_TRUE(test::waitUntil([&] { return wizard.txtWartosc->Text() == "25.5"; }));
        EXPECT_TRUE(wizard.cmdOK->isEnabled());
        wizard.cmdOK->click();
        EXPECT_EQ(wizard.fraRamka->Caption(), "Masa nurnika w cieczy:");
        read(wizard, "    15.5000 g\r\n");
        EXPECT_TRUE(test::waitUntil([&] { return wizard.txtWartosc->Text() == "15.5"; }));
        wizard.cmdOK->click();
        EXPECT_EQ(wizard.fraRamka->Caption(), "Gestosc cieczy:");
        EXPECT_EQ(wizard.txtWartosc->Text(), "1.00000");
        EXPECT_EQ(wizard.cmdOK->Caption(), "&Nowy");
        // Both readings went to the wizard and neither became a weighing.
        EXPECT_EQ(storedRows(glowna), 0);
        // The picture goes to the folder named by the environment variable, or to the test's own
        // folder when it is unset.
        const QString grabs = qEnvironmentVariable("POMIAR_GRAB_FOLDER", folder.path());
        EXPECT_TRUE(test::grabToPng(&wizard, QDir(grabs).filePath("frm_objetosc_nurnika.png")));
        QTest::keyClick(wizard.txtWartosc, Qt::Key_Escape);
    });
    EXPECT_FALSE(program.state.PomiarCieczy);
    EXPECT_FALSE(program.objetoscNurnika.isLoaded());
    // This frame is eight characters long, too short for the wizard, yet the table takes it once
    // the wizard is closed.
    balance->send("12.5 g\r\n");
    EXPECT_TRUE(test::waitUntil([&] { return storedRows(glowna) == 1; }));
}

TEST_F(WizardTest, ABalanceStreamingFasterThanTheOneShotStillFillsTheBoxWhileItStreams) {
    Glowna& glowna = startOnPort3();
    int frames = 0;
    QObject::connect(glowna.MSComm1, &CommControl::OnComm,
                     [&](const QString&, int, int, bool&) { ++frames; });
    runWizard(glowna, [&](frmObjetoscNurnika& wizard) {
        QTest::keyClicks(wizard.txtWartosc, "2");
        wizard.cmdOK->click();
        // Sixty frames at once reach the wizard one per tick of the control, every 10 ms; the
        // one-shot that the first of them started is not started again by the others.
        constexpr int kStreamed = 60;
        balance->send(QByteArray("    25.5000 g\r\n").repeated(kStreamed));
        ASSERT_TRUE(test::waitUntil([&] { return !wizard.txtWartosc->Text().isEmpty(); }));
        // At one frame per 10 ms the sixty take about 600 ms. A one-shot restarted by each frame
        // would fire after the last of them; a count below sixty proves that the box was filled
        // earlier.
        EXPECT_LT(frames, kStreamed);
        EXPECT_EQ(wizard.txtWartosc->Text(), "25.5");
        wizard.close();
    });
}

TEST_F(WizardTest, ErrorRepliesAndRepliesShorterThanFourteenCharactersAreIgnored) {
    Glowna& glowna = startOnPort3();
    runWizard(glowna, [&](frmObjetoscNurnika& wizard) {
        QTest::keyClicks(wizard.txtWartosc, "2");
        wizard.cmdOK->click();
        // With CRLF counted, the replies are 4, 16, 13 and 14 characters long. The second is long
        // enough and falls to its ES prefix, the third is one character short, and the last, at
        // exactly fourteen, is accepted.
        read(wizard, "ES\r\n");
        read(wizard, "ES  25.50000 g\r\n");
        read(wizard, " 25.50000 g\r\n");
        // Waiting for a condition cannot prove that nothing happens, so the test lets events run
        // well past the one-shot's 100 ms before it looks.
        test::pumpFor(400);
        EXPECT_EQ(wizard.txtWartosc->Text(), "");
        EXPECT_FALSE(wizard.cmdOK->isEnabled());
        read(wizard, "  25.50000 g\r\n");
        EXPECT_TRUE(test::waitUntil([&] { return wizard.txtWartosc->Text() == "25.5"; }));
        wizard.close();
    });
    EXPECT_FALSE(program.state.PomiarCieczy);
    // Ignored replies are dropped altogether; they do not fall through to the table.
    EXPECT_EQ(storedRows(glowna), 0);
}

TEST_F(WizardTest, EnterWithAnEmptyBoxDoesNothingAndReopeningStartsAtTheFirstStep) {
    Glowna& glowna = startOnPort3();
    runWizard(glowna, [&](frmObjetoscNurnika& wizard) {
        // An empty box must not count as a volume of zero, which would later be the divisor.
        QTest::keyClick(wizard.txtWartosc, Qt::Key_Return);
        EXPECT_EQ(wizard.density().step(), PlungerStep::Volume);
        QTest::keyClicks(wizard.txtWartosc, "4");
        // The keypad's Enter is a different key code from Return, and both have to confirm the
        // value.
        QTest::keyClick(wizard.txtWartosc, Qt::Key_Enter);
        EXPECT_EQ(wizard.density().ObjetoscNurnika, 4);
        // Esc is sent to the button this time, so closing must not depend on the text box having
        // the focus.
        QTest::keyClick(wizard.cmdOdczyt, Qt::Key_Escape);
    });
    // The first run left the wizard in a mass step with volume 4 and a locked box; none of that
    // may survive into the second.
    runWizard(glowna, [&](frmObjetoscNurnika& wizard) {
        EXPECT_EQ(wizard.density().step(), PlungerStep::Volume);
        EXPECT_EQ(wizard.fraRamka->Caption(), "Podaj objetosc nurnika:");
        EXPECT_EQ(wizard.density().ObjetoscNurnika, 0);
        EXPECT_FALSE(wizard.txtWartosc->Locked());
        wizard.close();
    });
}

TEST_F(WizardTest, ATranslatedFirstCaptionStillLeadsThroughTheSteps) {
    // The entry is keyed by the design caption. The second step has no entry here, so its caption
    // stays as designed.
    folder.write("Language/Test.lag",
                 "[]\r\nok=n\r\n[D3]\r\nx=Liquid density\r\nPodaj objetosc nurnika:=Volume:\r\n");
    settings("Type=2\r\nComm=3\r\n language=Test.lag\r\n");
    balance = &ports.add(3);
    Glowna& glowna = start();
    runWizard(glowna, [&](frmObjetoscNurnika& wizard) {
        EXPECT_EQ(wizard.Caption(), "Liquid density");
        EXPECT_EQ(wizard.fraRamka->Caption(), "Volume:");
        QTest::keyClicks(wizard.txtWartosc, "10");
        // The caption now reads "Volume:", so the step cannot be worked out by comparing it with
        // the design text.
        wizard.cmdOK->click();
        EXPECT_EQ(wizard.fraRamka->Caption(), "Masa nurnika w powietrzu:");
        wizard.close();
    });
}

TEST_F(WizardTest, AOneShotAfterTheWizardClosedDropsTheFramesWithoutOpeningIt) {
    Glowna& glowna = startOnPort3();
    glowna.HandToLiquidDensity("  25.50000 g\r\n");
    // Calling the handler directly stands for a one-shot that was already running when the wizard
    // closed. It must not load the window just to hand the frame over.
    glowna.tmrCiecze_Timer();
    EXPECT_FALSE(program.objetoscNurnika.isLoaded());
    runWizard(glowna, [&](frmObjetoscNurnika& wizard) {
        // This frame has six characters and is ignored for its length. The box would not stay
        // empty if the earlier frame had been kept and delivered now.
        glowna.HandToLiquidDensity(" 7 g\r\n");
        glowna.tmrCiecze_Timer();
        EXPECT_EQ(wizard.txtWartosc->Text(), "");
        wizard.close();
    });
}

} // namespace
