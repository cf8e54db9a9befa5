// The About window: its texts, the browser and the system-information program it starts, the
// message when none is found, and how it closes when another window becomes active.
#include "app/windows/frm_about.h"

#include "app/windows/program.h"
#include "platform/shell/shell.h"
#include "platform/ui/command_button.h"
#include "platform/ui/flat_button.h"
#include "platform/ui/label.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/toolbar.h"
#include "tests/support/grab_window.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Started = shell::RecordingShell::Started;

// Programs are started through a recording backend, so the tests read what would have been
// launched and nothing really runs.
class FrmAboutTest : public ::testing::Test {
protected:
    FrmAboutTest() {
        program.state.AppTitle = "Teralis Pondero [1]";
        auto recording = std::make_unique<shell::RecordingShell>();
        // The raw pointer is taken before ownership moves to the backend setting, and it is good
        // only while that backend is installed.
        shell = recording.get();
        previousShell = shell::setBackend(std::move(recording));
    }
    ~FrmAboutTest() override {
        // The backend and the machine keys belong to the whole process, so both are put back for
        // the tests that follow.
        shell::setBackend(std::move(previousShell));
        registry::setMachineKeysForTests(std::nullopt);
    }

    // The folder comes before the program, which is given its path and must not outlive it.
    test::TempFolder folder;
    Program program{folder.path()};
    ui::ScopedScriptedDialogs dialogs;
    shell::RecordingShell* shell;
    std::unique_ptr<shell::Backend> previousShell;
};

TEST_F(FrmAboutTest, ShowsTheTitleVersionAndTheWebAddressOfTheSetting) {
    frmAbout& about = program.about.get();
    EXPECT_EQ(about.Caption(), "About Teralis Pondero [1]");
    EXPECT_EQ(about.lblTitle->Caption(), "Teralis Pondero [1]");
    EXPECT_EQ(about.lblVersion->Caption(), "Version 5.3.3");
    EXPECT_EQ(about.cmdWebSite->Caption(), "www.example.com");
    EXPECT_EQ(about.cmdSysInfo->Caption(), "&System Info...");
    EXPECT_FALSE(about.lblDisclaimer->Caption().isEmpty());
    const QString grabs = qEnvironmentVariable("POMIAR_GRAB_FOLDER", folder.path());
    EXPECT_TRUE(test::grabToPng(&about, QDir(grabs).filePath("frm_about.png")));

    about.cmdWebSite->click();
    EXPECT_EQ(shell->started(), (std::vector<Started>{{"xdg-open", {"https://www.example.com"}}}));
}

TEST_F(FrmAboutTest, TheWebAddressComesFromTheSettingsFile) {
    // The program object already exists at this point, so the address has to be read when the
    // window is used, not when the program is built.
    folder.write("ustawienia.ini", "[ustawienia]\r\nWebSite=lab.example.org/weighing\r\n");
    program.about->cmdWebSite->click();
    EXPECT_EQ(shell->started(),
              (std::vector<Started>{{"xdg-open", {"https://lab.example.org/weighing"}}}));
}

// An empty started field selects the message branch of the test, and any other text is the exact
// command that must be launched, without arguments.
struct SysInfoCase {
    const char* name;
    registry::MachineKeys keys;
    bool programFileExists;
    bool startSucceeds;
    QString started; // "" when the message is shown; "<folder>" stands for the test folder
};

// The keys offer two ways to the program: PATH under the first gives the full name, while MSINFO
// under the second gives a folder to which "/MSINFO32.EXE" is added. The folder way needs the file
// to be there. With no key, no file or a failed start, the message appears instead.
TEST_F(FrmAboutTest, SystemInfoStartsTheProgramTheKeysNameOrTellsItIsUnavailable) {
    const QString path = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
    const QString location = "SOFTWARE\\Microsoft\\Shared Tools Location";
    const SysInfoCase cases[] = {
        {"no key", {}, false, true, ""},
        {"folder without the program", {{location, {{"MSINFO", folder.path()}}}}, false, true, ""},
        {"folder with the program",
         {{location, {{"MSINFO", folder.path()}}}},
         true,
         true,
         folder.path() + "/MSINFO32.EXE"},
        {"full path", {{path, {{"PATH", "/usr/bin/hardinfo"}}}}, false, true, "/usr/bin/hardinfo"},
        {"full path that does not start", {{path, {{"PATH", "/nowhere"}}}}, false, false, ""},
    };
    for (const SysInfoCase& c : cases) {
        registry::setMachineKeysForTests(c.keys);
        // The file is always written and then removed where the case wants none, so a file left by
        // the case before cannot change the result.
        folder.write("MSINFO32.EXE", "");
        if (!c.programFileExists)
            QFile::remove(folder.filePath("MSINFO32.EXE"));
        shell->setStartSucceeds(c.startSucceeds);
        // The records of boxes and starts grow over all the cases, so each case compares with the
        // counts taken just before its click.
        const std::size_t boxesBefore = dialogs->shown().size();
        const std::size_t startsBefore = shell->started().size();
        // An answer is queued only where a box is expected, so none is left over for a later case.
        if (c.started.isEmpty())
            dialogs->answerMessageBox(ui::vbOK);
        program.about->cmdSysInfo->click();
        if (c.started.isEmpty()) {
            ASSERT_EQ(dialogs->shown().size(), boxesBefore + 1) << c.name;
            EXPECT_EQ(dialogs->shown().back().text,
                      "System Information Is Unavailable At This Time")
                << c.name;
            EXPECT_EQ(dialogs->shown().back().style, 0) << c.name;
            EXPECT_EQ(dialogs->shown().back().title, "Teralis Pondero [1]") << c.name;
        } else {
            EXPECT_EQ(dialogs->shown().size(), boxesBefore) << c.name;
            ASSERT_EQ(shell->started().size(), startsBefore + 1) << c.name;
            EXPECT_EQ(shell->started().back(), (Started{c.started, {}})) << c.name;
        }
    }
}

// The window closes by losing its active state, so it must first have been active: the test waits
// for each change of activation before going on. Afterwards the toolbar button opens it a second
// time and OK closes it.
TEST_F(FrmAboutTest, TheHelpCommandShowsItAndAnotherActiveWindowClosesIt) {
    Glowna glowna(program);
    glowna.show();
    glowna.mnupomoc->trigger();
    ASSERT_TRUE(program.about.isLoaded());
    frmAbout* about = program.about.ifLoaded();
    EXPECT_TRUE(about->isVisible());
    about->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    glowna.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&glowna));
    EXPECT_FALSE(program.about.isLoaded());

    // The signal is emitted by hand with the "pomoc" button, as the toolbar itself would do on a
    // click.
    emit glowna.Toolbar1->ButtonClick(glowna.Toolbar1->Buttons("pomoc"));
    EXPECT_TRUE(program.about.isLoaded());
    program.about->cmdOK->click();
    EXPECT_FALSE(program.about.isLoaded());
}

} // namespace
