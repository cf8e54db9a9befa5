// Closing the main window of a program started in a folder of its own, its link open to a
// loopback peer: the questions and their answers, the live tables emptied, the link closed,
// every window unloaded, and the closing window ending the program.
#include "app/core/comm_control.h"
#include "app/windows/program.h"
#include "app/windows/startup.h"
#include "platform/db/recordset.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/app/windows/loopback_program_folder.h"
#include "tests/support/outside_program.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

using Kind = ui::ScriptedDialogs::Kind;

class GlownaShutdownTest : public test::LoopbackProgramTest {
protected:
    int storedRows() const { return massesIn("dane.mdb").size(); }
    // Runs a command as the menu does, from an event the loop dispatches: the windows it
    // unloads go when that event is done, before the closing window compacts the store.
    static void fromTheMenu(Glowna& glowna) {
        bool ran = false;
        QMetaObject::invokeMethod(
            &glowna, [&] { glowna.mnuwyjscie_Click(), ran = true; }, Qt::QueuedConnection);
        test::waitUntil([&] { return ran; });
    }
    bool ended() {
        return test::waitUntil([&] { return program.endCode().has_value(); }, 10000);
    }
    void expectClosedDown() {
        EXPECT_EQ(program.endCode(), 0);
        EXPECT_TRUE(ui::Forms().empty());
        EXPECT_TRUE(
            test::waitUntil([&] { return peer->state() != QAbstractSocket::ConnectedState; }));
        EXPECT_EQ(storedRows(), 0);
        EXPECT_EQ(program.state.LicznikKompaktowan, 1);
    }
};

TEST_F(GlownaShutdownTest, WithAnEmptyGridTheCloseBoxAsksToEndAndNoKeepsTheProgramRunning) {
    Glowna& glowna = start();
    dialogs->answerMessageBox(ui::vbNo);
    EXPECT_FALSE(glowna.close());
    EXPECT_TRUE(glowna.isVisible());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Czy chcesz zakonczyc program?");
    EXPECT_EQ(boxes()[0].style, 52);
    EXPECT_EQ(boxes()[0].title, "Uwaga");

    dialogs->answerMessageBox(ui::vbYes);
    EXPECT_TRUE(glowna.close());
    ASSERT_TRUE(ended());
    expectClosedDown();
}

TEST_F(GlownaShutdownTest, WithRowsCancelKeepsThemAndNoEndsTheProgramWithTheRowsGone) {
    Glowna& glowna = start();
    weigh(glowna, 2);
    dialogs->answerMessageBox(ui::vbCancel);
    fromTheMenu(glowna);
    EXPECT_TRUE(glowna.isVisible());
    EXPECT_EQ(storedRows(), 2);

    dialogs->answerMessageBox(ui::vbNo);
    fromTheMenu(glowna);
    ASSERT_TRUE(ended());
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].text, "Czy chcesz zapisac istniejace pomiary?");
    EXPECT_EQ(boxes()[1].style, 51);
    expectClosedDown();
}

TEST_F(GlownaShutdownTest, YesSavesAndACancelledSaveDialogStillEndsTheProgram) {
    Glowna& glowna = start();
    weigh(glowna, 1);
    dialogs->answerMessageBox(ui::vbYes);
    dialogs->answerFileDialog(std::nullopt);
    glowna.close();
    ASSERT_TRUE(ended());
    expectClosedDown();
}

TEST_F(GlownaShutdownTest, YesWritesTheSeriesFileBeforeTheProgramEnds) {
    Glowna& glowna = start();
    weigh(glowna, 3);
    dialogs->answerMessageBox(ui::vbYes);
    dialogs->answerFileDialog(folder.filePath("koniec.ser"));
    glowna.close();
    ASSERT_TRUE(ended());
    EXPECT_EQ(massesIn("koniec.ser").size(), 3);
    expectClosedDown();
}

TEST_F(GlownaShutdownTest, ASaveThatFailsIsShownAndTheProgramKeepsRunningWithItsRows) {
    Glowna& glowna = start();
    weigh(glowna, 2);
    dialogs->answerMessageBox(ui::vbYes);
    dialogs->answerFileDialog(folder.filePath("brak/koniec.ser"));
    dialogs->answerMessageBox(ui::vbOK);
    EXPECT_FALSE(glowna.close());
    EXPECT_TRUE(glowna.isVisible());
    EXPECT_EQ(boxes().back().style, 16);
    EXPECT_EQ(storedRows(), 2);
    EXPECT_FALSE(program.endCode().has_value());
}

// Weighings that wait while another program holds the store belong to the series. The save the
// close asks for cannot store them, so it says why and the program keeps running with them; once
// the file is free they are stored in order, and the close's save then writes every one.
TEST_F(GlownaShutdownTest, WeighingsWaitingForTheStoreAreSavedAtTheCloseOnceItIsFree) {
    Glowna& glowna = start();
    peer->write("1 g\r\n");
    ASSERT_TRUE(test::waitUntil([&] { return storedRows() == 1; }));
    const QString locked = "-2147467259  Could not update; currently locked.";
    test::OutsideSession other(folder.filePath("dane.mdb"));
    other.run("BEGIN EXCLUSIVE;");
    dialogs->answerMessageBox(ui::vbOK);
    peer->write("2 g\r\n3 g\r\n");
    ASSERT_TRUE(test::waitUntil(
        [&] { return program.state.WaitingWeighings.size() == 2 && !boxes().empty(); }, 20000));
    EXPECT_EQ(boxes().back().text, locked);

    dialogs->answerMessageBox(ui::vbYes);
    dialogs->answerMessageBox(ui::vbOK);
    EXPECT_FALSE(glowna.close());
    EXPECT_TRUE(glowna.isVisible());
    EXPECT_EQ(boxes().back().text,
              "Pomiary nie zostały zapisane i pozostaja w programie.\r\n" + locked);
    EXPECT_TRUE(dialogs->shown(Kind::FileDialog).empty());

    other.run("COMMIT;");
    ASSERT_TRUE(test::waitUntil([&] { return storedRows() == 3; }, 20000));
    dialogs->answerMessageBox(ui::vbYes);
    dialogs->answerFileDialog(folder.filePath("koniec.ser"));
    glowna.close();
    ASSERT_TRUE(ended());
    EXPECT_EQ(massesIn("koniec.ser"), QVariantList({1.0, 2.0, 3.0}));
    // The refusal, and the close's question, its failed save and its question again.
    EXPECT_EQ(boxes().size(), 4u);
}

TEST_F(GlownaShutdownTest, WithASeriesFileOpenTheQuestionToEndItComesFirst) {
    Glowna& glowna = start();
    QFile::copy(qEnvironmentVariable("POMIAR_STORE_TEMPLATE"), folder.filePath("stara.ser"));
    QFile(folder.filePath("stara.ser")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    dialogs->answerFileDialog(folder.filePath("stara.ser"));
    glowna.mnuotworz_Click();
    ASSERT_TRUE(glowna.bolOldFile);

    dialogs->answerMessageBox(ui::vbNo);
    EXPECT_FALSE(glowna.close());
    dialogs->answerMessageBox(ui::vbYes);
    dialogs->answerMessageBox(ui::vbYes);
    EXPECT_TRUE(glowna.close());
    ASSERT_TRUE(ended());
    ASSERT_EQ(boxes().size(), 3u);
    EXPECT_EQ(boxes()[0].text, "Czy chcesz zakonczyc serje i zamknac program ?");
    EXPECT_EQ(boxes()[0].style, 68);
    EXPECT_EQ(boxes()[2].text, "Czy chcesz zakonczyc program?");
    expectClosedDown();
}

// The close box while continuous transmission runs ends it as the exit command does: the frames
// it captured are stored and the window stays, to be closed again.
TEST_F(GlownaShutdownTest, TheCloseBoxDuringContinuousTransmissionStoresTheCaptureAndStays) {
    Glowna& glowna = start();
    glowna.mnuCiagla_Click();
    ASSERT_TRUE(program.state.TransmisjaCiagla);
    peer->write("SI    1.000 g  \r\nSI    2.000 g  \r\nSI    3.000 g  \r\n");
    ASSERT_TRUE(test::waitUntil([&] { return program.state.BuforRamek.count("\r\n") >= 3; }));

    EXPECT_FALSE(glowna.close());

    EXPECT_FALSE(program.state.TransmisjaCiagla);
    EXPECT_EQ(massesIn("dane.mdb"), QVariantList({1.0, 2.0, 3.0}));
    EXPECT_FALSE(program.endCode().has_value());
}

} // namespace
