// The program's start in a program folder of the test's own: the order of Main, the start window
// and the main window's load, the settings they read, and how a failed start ends.
#include "app/windows/startup.h"

#include "app/core/comm_control.h"
#include "app/windows/program.h"
#include "platform/core/user_locale.h"
#include "platform/profile/app_setting.h"
#include "platform/ui/check_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frame.h"
#include "platform/ui/label.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/timer.h"
#include "platform/ui/toolbar.h"
#include "tests/app/windows/program_folder_fixture.h"
#include "tests/support/full_disk.h"
#include "tests/support/grab_window.h"
#include "tests/support/wait.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Shown = ui::ScriptedDialogs::Shown;

class StartupTest : public test::ProgramFolderTest {
protected:
    // Copies the whole log, message boxes and modal windows together in the order shown, so an
    // entry may be the options window.
    std::vector<Shown> boxes() const { return dialogs->shown(); }
};

using test::refusedTcpLink;

TEST_F(StartupTest, WithoutSettingsFileEverythingTakesItsDefaultAndTheSixKeysAreWritten) {
    // The default link, serial port 1, does not exist here: its error is shown, then the options.
    dialogs->answerMessageBox(ui::vbOK);
    cancelOptions();
    // Main returns no value when the start succeeded and the program is to go on; a value is the
    // exit code, 1 after a failed start and 0 after the generation pass.
    ASSERT_EQ(Module1::Main(program), std::nullopt);
    const ProgramState& state = program.state;
    EXPECT_EQ(state.NrWagi, "1");
    // The title ends in the balance number in brackets, here the default 1, and the dialogs use
    // the same title.
    EXPECT_EQ(state.AppTitle, "Teralis Pondero [1]");
    EXPECT_EQ(ui::appTitle(), "Teralis Pondero [1]");
    EXPECT_EQ(state.PlikJezykowy, "Deutsch.lag");
    // PlikPomocy takes the base name of the language file, while HelpFile is a full path that
    // points at the English help here.
    EXPECT_EQ(state.PlikPomocy, "Deutsch.chm");
    EXPECT_EQ(program.HelpFile, folder.path() + "/Language/English.chm");
    EXPECT_EQ(state.MasaFormat, "#0.0000");
    EXPECT_EQ(state.Komunikaty[46], "Bład");

    QSettings written(folder.filePath("ustawienia.ini"), QSettings::IniFormat);
    // The exact count makes an additional key fail as well; the loop below then names a key that
    // is missing.
    EXPECT_EQ(written.allKeys().size(), 6) << written.allKeys().join(",").toStdString();
    for (const char* key :
         {"ustawienia/pomiarShowNote", "ustawienia/pomiarShowSave", "EXPORT/fastExportEnabled",
          "EXPORT/fastExportFileName", "COMMANDS/CMD_SEND_UNSTABLE", "COMMANDS/CMD_SEND_STABLE"})
        EXPECT_TRUE(written.contains(key)) << key;

    // The start window is gone by the time Main returns, and the main window stays loaded.
    EXPECT_FALSE(program.startowa.isLoaded());
    Glowna* glowna = program.glowna.ifLoaded();
    ASSERT_NE(glowna, nullptr);
    EXPECT_TRUE(glowna->isVisible());
    EXPECT_EQ(glowna->Caption(), "Teralis Pondero v.5.3.3");
    EXPECT_EQ(glowna->ChMax->Value(), 0);
    EXPECT_EQ(glowna->ChMin->Value(), 0);
    EXPECT_EQ(glowna->DataGrid1->Column(4).format, "#0.0000");
    EXPECT_EQ(glowna->DataGrid1->toolTip(), "Kliknij dwukrotnie pomiar aby dodac opis.");
    EXPECT_EQ(glowna->Toolbar1->Buttons("cykl")->Image(), 12);
    EXPECT_EQ(glowna->lTim2, 0);
    EXPECT_EQ(state.Wartosci.items(), std::vector<double>{0.0});
    EXPECT_EQ(state.CyklZakres(1), 0);
    EXPECT_EQ(state.CyklZakres(2), 0);
    ASSERT_NE(glowna->MSComm1, nullptr);
    // The control sits on the window program.custom, which stays hidden; the main window holds a
    // pointer to that same object.
    EXPECT_EQ(glowna->MSComm1, program.custom->Comm1);
    EXPECT_EQ(glowna->MSComm1->CommSource(), 2);
    EXPECT_FALSE(glowna->MSComm1->CommOpen());
    ASSERT_NE(glowna->Seria, nullptr);
    EXPECT_EQ(glowna->Seria->Count(), 0);
    EXPECT_FALSE(program.custom->isVisible());
    EXPECT_EQ(glowna->data.Adodc1.RecordSource(), "select * from pomiary;");
    EXPECT_EQ(glowna->data.Adodc3.RecordSource(), "select lptekst, masa from pomiary;");
    EXPECT_EQ(glowna->data.Adodc4.RecordSource(), "cykl");
    EXPECT_EQ(glowna->data.Adodc1.recordset()->RecordCount(), 0);

    char format[64] = {};
    win32::GetLocaleInfoA(0, win32::LOCALE_SSHORTDATE, format, sizeof format);
    // Compared before the next call, which reuses the buffer.
    EXPECT_STREQ(format, "yyyy-MM-dd");
    win32::GetLocaleInfoA(0, win32::LOCALE_SLONGDATE, format, sizeof format);
    EXPECT_STREQ(format, "d MMMM yyyy");
    // The link error comes first and the options second, the order in which the answers were
    // queued.
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_TRUE(boxes()[0].text.startsWith("Source: Serial-1\r\n"));
    EXPECT_EQ(boxes()[1].text, "Opcje");

    // The window as started, for looking at: into the folder POMIAR_GRAB_FOLDER names, if any.
    const QString grabs = qEnvironmentVariable("POMIAR_GRAB_FOLDER", folder.path());
    EXPECT_TRUE(test::grabToPng(glowna, QDir(grabs).filePath("glowna_started.png")));
}

TEST_F(StartupTest, BalanceSevenHasItsOwnTitleAndPerUserSettings) {
    // Nr_wagi=7 decides the title, and the title is the name under which the per-user settings are
    // looked up. Type=0 keeps a link error out of the test.
    settings("Nr_wagi=7\r\nmax=1\r\nmin=0\r\nMasaFormat=#0.00\r\nType=0\r\n");
    // The number is stored with a decimal comma; 0,75 leads to the 1.5 that is rounded to lTim2 =
    // 2 below.
    AppSetting::save("Teralis Pondero [7]", "Setup\\Cykl", "Timer", "0,75");
    AppSetting::save("Teralis Pondero [7]", "Setup\\Cykl", "Cykl", "1");
    AppSetting::save("Teralis Pondero [7]", "Setup\\Wykres", "Liczba", "1");
    AppSetting::save("Teralis Pondero [7]", "Setup\\Wykres", "LiczbaPom", "20");
    // The entries of balance 1 differ from those above, so that settings read under the wrong
    // title would change lTim2 and the button image.
    AppSetting::save("Teralis Pondero [1]", "Setup\\Cykl", "Timer", "9");
    AppSetting::save("Teralis Pondero [1]", "Setup\\Cykl", "Cykl", "0");
    cancelOptions();
    ASSERT_EQ(Module1::Main(program), std::nullopt);
    EXPECT_EQ(program.state.AppTitle, "Teralis Pondero [7]");
    Glowna* glowna = program.glowna.ifLoaded();
    ASSERT_NE(glowna, nullptr);
    EXPECT_EQ(glowna->lTim2, 2); // 1.5, half to even
    EXPECT_EQ(glowna->Toolbar1->Buttons("cykl")->Image(), 13);
    // Liczba=1 with LiczbaPom=20 limits the query to the twenty newest rows; without these
    // settings it takes the whole table.
    EXPECT_EQ(glowna->data.Adodc3.RecordSource(),
              "select top 20 lptekst, masa from pomiary order by godzina desc");
    EXPECT_EQ(glowna->ChMax->Value(), 1);
    EXPECT_EQ(glowna->ChMin->Value(), 0);
    EXPECT_EQ(glowna->DataGrid1->Column(4).format, "#0.00");
}

// The single box shows that the start ended before the options could open. Its text names the
// file, the section and the setting at fault, so the user can find the value.
TEST_F(StartupTest, ASourceThatIsNoNumberEndsWithMessageOne) {
    settings("Type=x\r\n");
    dialogs->answerMessageBox(1);
    EXPECT_EQ(Module1::Main(program), 1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Program nie został poprawnie zainstalowany.\r\n Zainstaluj program "
                               "ponownie\r\n" +
                                   folder.filePath("ustawienia.ini") + ": [ustawienia] Type=x");
    EXPECT_EQ(boxes()[0].style, 64);
    EXPECT_EQ(boxes()[0].title, "Bład");
    EXPECT_FALSE(program.glowna.isLoaded());
}

// 99999999999 is beyond the 32-bit limit of 2147483647, which raises error 6. Unlike a Type that
// is no number, this is reported with number and description instead of the installation message.
TEST_F(StartupTest, AnotherLinkErrorShowsItsNumberAndDescription) {
    settings("Speed=99999999999\r\n");
    dialogs->answerMessageBox(1);
    EXPECT_EQ(Module1::Main(program), 1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "6  Overflow\r\n" + folder.filePath("ustawienia.ini") +
                                   ": [ustawienia] Speed=99999999999");
    EXPECT_EQ(boxes()[0].style, 0);
    // The title already carries the balance number, so it is set before the link settings are
    // read.
    EXPECT_EQ(boxes()[0].title, "Teralis Pondero [1]");
    EXPECT_FALSE(program.glowna.isLoaded());
}

TEST_F(StartupTest, ASettingsFileOfBinaryGarbageIsNamedBeforeTheStartGoesOnWithDefaults) {
    // The length is given because the literal contains a zero byte, at which a construction
    // without it would stop.
    QByteArray garbage("\x7f\x45\x4c\x46\x02\x01\x01\x00", 8);
    // 37 is odd, so the 256 products, cut to one byte, cover every byte value once; i = 7, for
    // example, gives 259 and thus 3.
    for (int i = 0; i < 256; ++i)
        garbage.append(static_cast<char>(i * 37));
    folder.write("ustawienia.ini", garbage);
    // Two message boxes are expected: the warning about the file, then the error of the default
    // serial link, which has no device here. The options follow.
    dialogs->answerMessageBox(ui::vbOK);
    dialogs->answerMessageBox(ui::vbOK);
    cancelOptions();
    ASSERT_EQ(Module1::Main(program), std::nullopt);
    ASSERT_EQ(boxes().size(), 3u);
    EXPECT_EQ(boxes()[0].text, folder.filePath("ustawienia.ini") +
                                   ": line 1 is neither a [section] nor a key=value setting.");
    EXPECT_EQ(boxes()[0].style, ui::vbExclamation);
    EXPECT_EQ(boxes()[1].title, "Communication Error");
}

// Type=0 would bring up the options, yet no answer is queued for them: the start has to end at the
// store, before the main window loads.
TEST_F(StartupTest, AStoreTheStartCannotWriteIsNamedInTheMessageThatEndsIt) {
    settings("Type=0\r\n");
    dialogs->answerMessageBox(ui::vbOK);
    // Declared outside the block so that it outlives the full disk, which lasts for the run of
    // Main alone.
    std::optional<int> result;
    {
        test::FullDisk full;
        result = Module1::Main(program);
    }
    EXPECT_EQ(result, 1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.contains(folder.filePath("dane.mdb")))
        << boxes()[0].text.toStdString();
    EXPECT_TRUE(boxes()[0].text.contains("disk is full"));
    EXPECT_FALSE(program.glowna.isLoaded());
    // The failed start must leave the store file in place.
    EXPECT_TRUE(QFile::exists(folder.filePath("dane.mdb")));
}

TEST_F(StartupTest, TheStandardButtonsSpeakTheLanguageOfTheLanguageFile) {
    for (const auto& [file, cancel] :
         {std::pair{"Polski.lag", "Anuluj"}, std::pair{"Deutsch.lag", "Abbrechen"},
          std::pair{"English.lag", "Cancel"}}) {
        settings(QByteArray(" language=") + file + "\r\nType=0\r\n");
        cancelOptions();
        // A program of its own for each language, since the language file is read during the
        // start; the fixture's program is not started here.
        Program started{folder.path()};
        ASSERT_EQ(Module1::Main(started), std::nullopt);
        // Built after the start, so that its text comes from the language that start has put in
        // place.
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        // The ampersand is removed because Qt may mark a shortcut letter in the button text.
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove(u'&'), cancel) << file;
    }
}

TEST_F(StartupTest, NoSourceLeavesTheLinkClosedShowsTheOptionsAndThenTheWindow) {
    settings("Type=0\r\n");
    cancelOptions();
    ASSERT_EQ(Module1::Main(program), std::nullopt);
    Glowna* glowna = program.glowna.ifLoaded();
    ASSERT_NE(glowna, nullptr);
    EXPECT_EQ(glowna->MSComm1->CommSource(), 0);
    EXPECT_FALSE(glowna->MSComm1->CommOpen());
    EXPECT_TRUE(glowna->isVisible());
    // The options are the sole entry: without a source no link is tried, and so no error is shown.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].kind, ui::ScriptedDialogs::Kind::ModalWindow);
    EXPECT_EQ(boxes()[0].text, "Opcje");
}

TEST_F(StartupTest, AFailedLinkReportsItsErrorBeforeTheWindowIsShown) {
    settings(refusedTcpLink());
    std::vector<QString> events;
    // Taken before Main, so that the handlers are connected when the start tries to open the link.
    CommControl* comm = program.custom->Comm1;
    QObject::connect(comm, &CommControl::CommIsOpen, [&](bool state) {
        // Each event records whether the main window was visible at that moment. The null check
        // comes first because the window may not be loaded yet.
        events.push_back(QStringLiteral("CommIsOpen %1 shown %2")
                             .arg(state)
                             .arg(program.glowna.ifLoaded() != nullptr &&
                                  program.glowna.ifLoaded()->isVisible()));
    });
    QObject::connect(comm, &CommControl::ErrorComm, [&](int, const QString&, int source) {
        events.push_back(QStringLiteral("ErrorComm %1 shown %2")
                             .arg(source)
                             .arg(program.glowna.ifLoaded() != nullptr &&
                                  program.glowna.ifLoaded()->isVisible()));
    });
    dialogs->answerMessageBox(ui::vbOK);
    cancelOptions();
    ASSERT_EQ(Module1::Main(program), std::nullopt);
    // The control reports the closed state before the error, and both arrive while the main window
    // is still hidden. The 1 after ErrorComm is the TCP source.
    EXPECT_EQ(events, (std::vector<QString>{"CommIsOpen 0 shown 0", "ErrorComm 1 shown 0"}));
    EXPECT_TRUE(program.glowna->isVisible());
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_TRUE(dialogs->shown()[0].text.startsWith("Source: TCP-127.0.0.1\r\n"));
    EXPECT_EQ(dialogs->shown()[0].title, "Communication Error");
}

TEST_F(StartupTest, TheConnectionButtonClosesAnOpenLinkForGoodAndOpensItAgain) {
    QTcpServer balance;
    // No port is given, so the system picks a free one; serverPort() has it once listening has
    // begun.
    ASSERT_TRUE(balance.listen(QHostAddress::LocalHost));
    settings("Type=1\r\nHostIP=127.0.0.1\r\nHostPort=" + QByteArray::number(balance.serverPort()) +
             "\r\n");
    // No answers are queued, because a link that opens shows neither an error nor the options.
    ASSERT_EQ(Module1::Main(program), std::nullopt);
    Glowna& glowna = program.glowna.get();
    ASSERT_TRUE(glowna.MSComm1->CommOpen());
    ui::ToolbarButton* connection = glowna.Toolbar1->Buttons("connection");
    // Switched on by hand to imitate a pending reconnect. The button has to stop it as well as
    // close the link, or the timer could open again what the user has just closed.
    glowna.tmrEthernet->setEnabled(true);
    emit glowna.Toolbar1->ButtonClick(connection);
    EXPECT_FALSE(glowna.MSComm1->CommOpen());
    EXPECT_FALSE(glowna.tmrEthernet->Enabled());
    emit glowna.Toolbar1->ButtonClick(connection);
    EXPECT_TRUE(glowna.MSComm1->CommOpen());
}

// max=x is met late in the start, after the main window has loaded, so the options are entry 0 and
// the error is entry 1. The failed start then has to unload both windows.
TEST_F(StartupTest, AStartWindowFailureIsReportedAndLeavesNoMainWindow) {
    settings("Type=0\r\nmax=x\r\n");
    // The main window's load, options included, runs before the value is read.
    cancelOptions();
    dialogs->answerMessageBox(1);
    EXPECT_EQ(Module1::Main(program), 1);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].text, "13  Type mismatch");
    EXPECT_EQ(boxes()[1].style, 16);
    EXPECT_FALSE(program.glowna.isLoaded());
    EXPECT_FALSE(program.startowa.isLoaded());
}

TEST_F(StartupTest, TheLanguageFileTranslatesTheMainWindowBeforeItsCaptionIsSet) {
    // Type=0 leaves the options as the one window to answer, whatever the language file holds.
    settings(" language=Test.lag\r\nType=0\r\n");
    // ok=n asks for a normal start. In section [D4] the key is the text of the control, or a code
    // such as TB_23, and the value is its translation: "&Plik=&Datei" turns the menu caption into
    // "&Datei".
    folder.write("Language/Test.lag", "[]\r\nok=n\r\n[D4]\r\nx=Hauptfenster\r\n&Plik=&Datei\r\n"
                                      "Tabela pomiarow:=Messungen:\r\nLp=Nr.\r\n"
                                      "Nowa seria=Neue Serie\r\nTB_23=Instabile Daten\r\n"
                                      "Ilosc pomiarow:=Anzahl:\r\n");
    cancelOptions();
    ASSERT_EQ(Module1::Main(program), std::nullopt);
    Glowna& glowna = program.glowna.get();
    // The file gives Hauptfenster as the window's title, yet the caption is the program's own: it
    // is set after the translation and replaces it.
    EXPECT_EQ(glowna.Caption(), "Teralis Pondero v.5.3.3");
    EXPECT_EQ(glowna.mnuplik->Caption(), "&Datei");
    EXPECT_EQ(glowna.Frame1->Caption(), "Messungen:");
    EXPECT_EQ(glowna.DataGrid1->Column(0).caption, "Nr.");
    EXPECT_EQ(glowna.Toolbar1->Buttons("nowa")->ToolTipText(), "Neue Serie");
    EXPECT_EQ(glowna.Toolbar1->Buttons("stabilny")->ToolTipText(), "Instabile Daten");
    EXPECT_EQ(glowna.CaptionLabels[0]->Caption(), "Anzahl:");
    // Test.lag leads to Test.chm: the base name stays and the extension changes.
    EXPECT_EQ(program.state.PlikPomocy, "Test.chm");
}

TEST_F(StartupTest, TheGenerationPassRunsInsteadOfTheStartAndEndsTheProgram) {
    settings(" language=Test.lag\r\nType=0\r\n");
    // ok=y in the language file is what turns the start into the generation pass.
    folder.write("Language/Test.lag", "[]\r\nok=y\r\n");
    // Needed even in this pass, since the main window is loaded and opens the options when there
    // is no source.
    cancelOptions();
    EXPECT_EQ(Module1::Main(program), 0);
    const QByteArray file = folder.read("Language/Test.lag");
    // The pass resets the flag, so that the next start with this file is a normal one.
    EXPECT_TRUE(file.contains("ok=n")) << file.toStdString();
    EXPECT_TRUE(file.contains("[D12]\r\nx=Teralis Pondero\r\n")) << file.toStdString();
    // Every window of the pass, the cycle windows and the animation included.
    for (const char* section :
         {"[D1]", "[D2]", "[D3]", "[D4]", "[D5]", "[D6]", "[D7]", "[D8]", "[D9]", "[D10]", "[D11]"})
        EXPECT_TRUE(file.contains(section)) << section;
    // The pass loads the start window, whose load loads the main window.
    EXPECT_NE(program.glowna.ifLoaded(), nullptr);
}

// Names a language file and the texts expected from it on the main window and the chart settings
// window. The pointers refer to string literals, which last for the whole run.
struct SuppliedFile {
    const char* name;
    const char* plik;
    const char* tabela;
    const char* stabilny;
    const char* wykresopcje;
};

// Joins the program folder fixture with the parameter, so that a TEST_P body has both the program
// and GetParam().
class SuppliedLanguage : public StartupTest, public ::testing::WithParamInterface<SuppliedFile> {};

TEST_P(SuppliedLanguage, TranslatesTheMainWindowAndNeedsNoKeyAdded) {
    const QString name = QString::fromLatin1(GetParam().name);
    const QString language = folder.filePath("Language/" + name);
    // QFile::copy does not overwrite, so the program folder must not hold this file yet. With the
    // variable unset the path is wrong, the copy fails and the test stops here.
    ASSERT_TRUE(
        QFile::copy(qEnvironmentVariable("POMIAR_PROGRAM_FOLDER") + "/Language/" + name, language));
    // The copy takes over the permissions of its source. Made writable, it would show any key the
    // program adds, where a read-only file could hide the attempt.
    QFile(language).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // Taken before the start and compared once further windows have been loaded, since a text
    // without a key would be added to the file.
    const QByteArray supplied = folder.read("Language/" + name);
    settings(" language=" + name.toLatin1() + "\r\nType=0\r\n");
    cancelOptions();
    ASSERT_EQ(Module1::Main(program), std::nullopt);
    EXPECT_EQ(program.wykresopcje->Caption(), GetParam().wykresopcje);
    // Loaded for the effect of loading alone: these windows look up their texts too, before the
    // file is compared.
    program.wykres.get();
    program.raport.get();
    EXPECT_EQ(folder.read("Language/" + name), supplied);
    Glowna& glowna = program.glowna.get();
    EXPECT_EQ(glowna.mnuplik->Caption(), GetParam().plik);
    EXPECT_EQ(glowna.Frame1->Caption(), GetParam().tabela);
    EXPECT_EQ(glowna.Toolbar1->Buttons("stabilny")->ToolTipText(), GetParam().stabilny);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SuppliedLanguage,
    ::testing::Values(SuppliedFile{"Deutsch.lag", "&Datei",
                                   "Messtabelle:", "Klicken Sie, um instabile Daten abzurufen.",
                                   "Diagrammeinstellungen"},
                      SuppliedFile{"English.lag", "&File",
                                   "Measurement table:", "Click to get unstable data.",
                                   "Chart settings"}));

// Fixture for tests that need a main window but no balance: the start runs without a source and
// its options are cancelled.
class StartedProgram : public StartupTest {
protected:
    // Done here and not in a constructor, because ASSERT needs a function returning void, and
    // gtest skips the test body after a fatal failure in SetUp.
    void SetUp() override {
        settings("Type=0\r\n");
        cancelOptions();
        ASSERT_EQ(Module1::Main(program), std::nullopt);
        glowna = program.glowna.ifLoaded();
        ASSERT_NE(glowna, nullptr);
    }
    // Stores the masses as rows of the live table and as the masses of the series.
    void storeWeighings(const std::vector<double>& masses) {
        db::Recordset* rows = glowna->data.Adodc1.recordset();
        for (const double mass : masses) {
            rows->AddNew();
            rows->setField("Lp", rows->RecordCount() + 1);
            rows->setField("Masa", mass);
            rows->setField("Jm", "g");
            rows->Update();
        }
        // Replaces the single zero the start leaves in the series. Rows and series have to hold
        // the same masses, as the program keeps them apart.
        program.state.Wartosci = OneBasedVector<double>(masses);
    }

    // Owned by program; null until SetUp has loaded the main window.
    Glowna* glowna = nullptr;
};

TEST_F(StartedProgram, TheConnectionButtonWithoutSourceKeepsTheLinkClosedAndStopsTheReconnect) {
    // Running before the click, so that the check below shows the button stopping it although
    // there is no link to close.
    glowna->tmrEthernet->setEnabled(true);
    emit glowna->Toolbar1->ButtonClick(glowna->Toolbar1->Buttons("connection"));
    EXPECT_FALSE(glowna->MSComm1->CommOpen());
    EXPECT_FALSE(glowna->tmrEthernet->Enabled());
}

TEST_F(StartedProgram, AClickOnTheGridMovesTheFocusToTheStatisticsBox) {
    // Qt reports keyboard focus for widgets of the active window, so the window has to be active
    // before focus can be tested.
    glowna->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(glowna));
    glowna->DataGrid1->setFocus();
    // The grid has to hold the focus first; otherwise the box might have had it all along and the
    // click would prove nothing.
    ASSERT_TRUE(test::waitUntil([&] { return glowna->DataGrid1->hasFocus(); }));
    emit glowna->DataGrid1->Click();
    EXPECT_TRUE(test::waitUntil([&] { return glowna->Check1->hasFocus(); }));
}

TEST_F(StartedProgram, TickingTheStatisticsBoxWithTwoRowsComputesTheFigures) {
    // Cleared first, so that setting it to 1 later is a change that sets off the calculation.
    glowna->Check1->setValue(0);
    storeWeighings({1.0, 3.0});
    // Storing rows alone computes nothing; the figures wait for the box to be ticked.
    EXPECT_EQ(glowna->lblLiczba->Caption(), "");
    glowna->Check1->setValue(1);
    EXPECT_EQ(glowna->lblLiczba->Caption(), "2");
    // 1.0 + 3.0 is 4, written with the four decimals of the default format.
    EXPECT_EQ(glowna->lblSuma->Caption(), "4.0000");
    const QString grabs = qEnvironmentVariable("POMIAR_GRAB_FOLDER", folder.path());
    EXPECT_TRUE(test::grabToPng(glowna, QDir(grabs).filePath("glowna_two_rows.png")));
}

TEST_F(StartedProgram, AllSevenColumnsFitTheGridAndAWeighingShowsWhole) {
    db::Recordset* rows = glowna->data.Adodc1.recordset();
    // The forty rows differ in Lp alone, from 250 to 10000, and the other fields hold long values
    // such as -12345.6789 to test the widths.
    for (int row = 1; row <= 40; ++row) {
        rows->AddNew();
        rows->setField("Lp", row * 250);
        rows->setField("data", QDateTime(QDate(2026, 12, 17), QTime(0, 0)));
        rows->setField("Godzina", QDateTime(QDate(2026, 12, 17), QTime(23, 59, 58)));
        rows->setField("Timer", 86399);
        rows->setField("Masa", -12345.6789);
        rows->setField("Jm", "%");
        rows->setField("Opis", "probka");
        rows->Update();
    }
    glowna->Show();
    // Lets the pending layout happen, so that the widths measured below are those on screen.
    QApplication::processEvents();
    ui::DataGrid& grid = *glowna->DataGrid1;
    // A maximum of 0 means there is nothing to scroll sideways.
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0) << "all seven columns fit the grid";
    const QHeaderView& header = *grid.horizontalHeader();
    // Qt's item views keep the style's focus margin plus one pixel free on both sides of a text: a
    // margin of 2 gives 2 * (2 + 1) = 6 pixels.
    const int padding = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    for (int visual = 0; visual < grid.ColumnCount(); ++visual) {
        // Model and width are addressed by logical column, which differs from the position on
        // screen once columns have been moved.
        const int logical = header.logicalIndex(visual);
        // Measures the text of the first row as the grid displays it.
        const QString text = grid.model()->index(0, logical).data().toString();
        EXPECT_LE(grid.fontMetrics().horizontalAdvance(text) + padding, grid.columnWidth(logical))
            << text.toStdString();
    }
    EXPECT_TRUE(test::grabToPng(glowna, QDir(QDir::tempPath()).filePath("glowna_columns.png")));
}

TEST_F(StartedProgram, TickingTheBoxWithAFormatThatDoesNotReadBackLeavesTheProgramRunning) {
    glowna->Check1->setValue(0);
    storeWeighings({1.0, 3.0});
    // With a unit in the format, a formatted figure such as "4.0000 g" is no longer a plain
    // number. Ticking the box must still give the count of 2 and not end in an error.
    program.state.MasaFormat = "0.0000 g";
    glowna->Check1->setValue(1);
    EXPECT_EQ(glowna->lblLiczba->Caption(), "2");
}

} // namespace
