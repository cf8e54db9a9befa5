// The animation window of continuous transmission: its clip, its place above the other windows,
// and ESC in it ending the mode.
#include "app/windows/film.h"

#include "platform/ui/animation.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/topmost.h"
#include "tests/app/windows/started_program.h"
#include "tests/support/controls_registration.h"
#include "tests/support/grab_window.h"
#include "tests/support/simulated_balance.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class FilmTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(test::prepareProgramProcess()); }

    // Puts the program's own clip into the test folder, and must run before the mode starts. Tests
    // that leave it out run without a clip.
    void useBuiltClip() {
        QFile::copy(QDir(qEnvironmentVariable("POMIAR_PROGRAM_FOLDER")).filePath("pomiary.dat"),
                    started.folder.filePath("pomiary.dat"));
    }

    // The command log is what received() counts, and the last-but-one test depends on it. The
    // balance is declared first so that it outlives the program.
    test::SimulatedBalance balance{0, {"--log-commands"}};
    test::StartedProgram started;
};

TEST_F(FilmTest, TheModeShowsTheClipAboveTheOtherWindowsAndEscapeEndsIt) {
    useBuiltClip();
    Glowna& glowna = started.startOnTcp(balance.port());
    glowna.mnuCiagla_Click();
    Film* film = started.program.film.ifLoaded();
    ASSERT_NE(film, nullptr);
    EXPECT_TRUE(film->isVisible());
    EXPECT_EQ(film->Caption(), "Pobieranie pomiarow (ESC aby zakonczyc)");
    EXPECT_TRUE(ui::isTopmost(film));
    EXPECT_TRUE(film->aniPobieranie->playing());
    const QString grabs = qEnvironmentVariable("POMIAR_GRAB_FOLDER", started.folder.path());
    EXPECT_TRUE(test::grabToPng(film, QDir(grabs).filePath("film.png")));

    // The answer is queued ahead because the key press below handles the whole end of the mode
    // before it returns.
    started.dialogs->answerMessageBox(ui::vbOK);
    QTest::keyClick(film, Qt::Key_Escape);
    EXPECT_FALSE(started.program.film.isLoaded());
    EXPECT_FALSE(glowna.mnuCiagla->Checked());
    EXPECT_FALSE(started.program.state.TransmisjaCiagla);
}

// Both the press and the release of ESC can reach the program while the mode is ending. A second
// end, or a new start, would show up as an extra command at the balance.
TEST_F(FilmTest, OneEscEndsTheModeOnceThoughTheKeyIsLetGoWhileTheEndWaits) {
    Glowna& glowna = started.startOnTcp(balance.port());
    glowna.mnuCiagla_Click();
    Film* film = started.program.film.ifLoaded();
    ASSERT_NE(film, nullptr);
    // Three complete frames in the buffer show that transmission is really running before it is
    // stopped.
    ASSERT_TRUE(
        test::waitUntil([&] { return started.program.state.BuforRamek.count("\r\n") >= 3; }));
    // The release reaches the main window while the end of the mode waits for the last frames.
    QTimer::singleShot(0, [&] { QTest::keyRelease(&glowna, Qt::Key_Escape); });
    // The timer set above fires only once events are processed, which happens inside this call
    // while the end of the mode waits.
    QTest::keyPress(film, Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([&] { return balance.received("C0") > 0; }));
    // The extra half second gives a surplus command time to arrive before the counts are checked,
    // since the wait above ends with the first C0.
    test::pumpFor(500);
    EXPECT_EQ(balance.received("C1"), 1);
    EXPECT_EQ(balance.received("C0"), 1);
    EXPECT_FALSE(glowna.mnuCiagla->Checked());
    EXPECT_FALSE(started.program.film.isLoaded());
}

// A missing clip only leaves the animation still: the window opens and the mode runs. The same
// menu handler starts the mode and, called again, ends it and closes the window.
TEST_F(FilmTest, WithoutItsClipTheWindowStillOpensAndTheModeGoesOn) {
    Glowna& glowna = started.startOnTcp(balance.port());
    glowna.mnuCiagla_Click();
    Film* film = started.program.film.ifLoaded();
    ASSERT_NE(film, nullptr);
    EXPECT_TRUE(film->isVisible());
    EXPECT_FALSE(film->aniPobieranie->playing());
    EXPECT_TRUE(started.program.state.TransmisjaCiagla);
    started.dialogs->answerMessageBox(ui::vbOK);
    glowna.mnuCiagla_Click();
    EXPECT_FALSE(started.program.film.isLoaded());
}

TEST_F(FilmTest, AFileThatHoldsNoClipIsTreatedAsMissing) {
    // The file exists but its content cannot be played, so checking for its presence would not be
    // enough. It is written before the program starts.
    started.folder.write("pomiary.dat", "no clip here");
    Glowna& glowna = started.startOnTcp(balance.port());
    glowna.mnuCiagla_Click();
    ASSERT_NE(started.program.film.ifLoaded(), nullptr);
    EXPECT_FALSE(started.program.film.ifLoaded()->aniPobieranie->playing());
    started.dialogs->answerMessageBox(ui::vbOK);
    glowna.mnuCiagla_Click();
}

} // namespace
