/*
 * Plays a scripted user against the language window and checks its file list, the settings entry
 * it writes and the message boxes it raises. Each test queues the dialog answers it will need,
 * then calls showWindow, whose handler works the window while it is open; the settings file and
 * the dialog record are mostly examined after that call returns. The record holds the modal window
 * as well as the message boxes, in order of appearance, so the counts and indexes below include
 * both. A second, parameterised suite loads the window with each supplied language file and checks
 * that the file's content is unchanged.
 */
#include "app/windows/frm_language.h"

#include "app/core/message_table.h"
#include "app/core/program_state.h"

#include "platform/ui/command_button.h"
#include "platform/ui/file_list_box.h"
#include "platform/ui/form_ref.h"
#include "platform/ui/label.h"
#include "platform/ui/msgbox_style.h"
#include "platform/ui/scripted_dialogs.h"

#include "tests/app/core/test_program.h"

#include <gtest/gtest.h>

namespace {

using Kind = ui::ScriptedDialogs::Kind;

class FrmLanguageTest : public ::testing::Test {
protected:
    // Polski.lag is not written here although the list test expects it, so it has to come with the
    // TestProgram itself. English.chm is there to be left out: the list must pick files by their
    // extension and not just show the folder.
    FrmLanguageTest() {
        m_program.state.AppTitle = QStringLiteral("Teralis Pondero [1]");
        m_program.state.PlikJezykowy = QStringLiteral("Polski.lag");
        m_program.write(QStringLiteral("Language/Deutsch.lag"), {});
        m_program.write(QStringLiteral("Language/English.lag"), {});
        m_program.write(QStringLiteral("Language/English.chm"), {});
        m_program.write(QStringLiteral("ustawienia.ini"),
                        "[ustawienia]\r\nlanguage=Polski.lag\r\n");
        modOpisyDodatkowe::LoadKomunikaty(m_program.state);
    }

    // Shows the window modally; the scripted user does what `act` does.
    void showWindow(std::function<void(frmLanguage&)> act) {
        // The answer has to be queued before showModal, since the handler runs inside that call.
        // Each handler ends by pressing a button that closes the window. The cast is unchecked and
        // holds because m_window is the form shown modally here.
        m_dialogs->answerModal(
            [act = std::move(act)](ui::Form& form) { act(static_cast<frmLanguage&>(form)); });
        m_window->showModal();
    }

    test::TestProgram m_program;
    ui::ScopedScriptedDialogs m_dialogs;
    // Declared last, so the window is destroyed before the dialogs and the program whose state it
    // was built with.
    ui::FormRef<frmLanguage> m_window{
        [this] { return std::make_unique<frmLanguage>(m_program.state); }};
};

TEST_F(FrmLanguageTest, ListsTheLanguageFilesAndShowsTheCurrentOne) {
    showWindow([](frmLanguage& window) {
        QStringList listed;
        for (int i = 0; i < window.File1->ListCount(); ++i)
            listed.append(window.File1->item(i)->text());
        EXPECT_EQ(listed, (QStringList{"Deutsch.lag", "English.lag", "Polski.lag"}));
        EXPECT_EQ(window.Label2->Caption(), u"Polski.lag");
        emit window.Command2->Click();
    });
}

TEST_F(FrmLanguageTest, OkWritesTheChosenFileAndAsksForARestart) {
    m_dialogs->answerMessageBox(ui::vbOK);
    showWindow([](frmLanguage& window) {
        // The list is in name order and counts from 0, so index 1 is English.lag.
        window.File1->setListIndex(1);
        emit window.Command1->Click();
    });
    // Just the value after the equals sign may change; the section line and the CRLF endings have
    // to survive the rewrite.
    EXPECT_EQ(m_program.read(QStringLiteral("ustawienia.ini")),
              "[ustawienia]\r\nlanguage=English.lag\r\n");
    // Entry 0 is the language window itself and entry 1 the box raised by its OK button.
    ASSERT_EQ(m_dialogs->shown().size(), 2u);
    const auto& box = m_dialogs->shown()[1];
    EXPECT_EQ(box.kind, Kind::MessageBox);
    EXPECT_EQ(box.text, u"Prosze zrestartowac program.");
    EXPECT_EQ(box.style, 64);
    EXPECT_EQ(box.title, u"Teralis Pondero [1]");
    EXPECT_FALSE(m_window.isLoaded());
    // The texts now shown stay as they are until the next start.
    EXPECT_EQ(m_program.state.PlikJezykowy, u"Polski.lag");
}

TEST_F(FrmLanguageTest, OkWithoutAChoiceWritesAnEmptyName) {
    m_dialogs->answerMessageBox(ui::vbOK);
    showWindow([](frmLanguage& window) { emit window.Command1->Click(); });
    // With nothing selected the key stays in the file and loses its value; the old name is not
    // kept.
    EXPECT_EQ(m_program.read(QStringLiteral("ustawienia.ini")), "[ustawienia]\r\nlanguage=\r\n");
}

TEST_F(FrmLanguageTest, AnulujWritesNothing) {
    const QByteArray before = m_program.read(QStringLiteral("ustawienia.ini"));
    showWindow([](frmLanguage& window) {
        window.File1->setListIndex(0);
        emit window.Command2->Click();
    });
    EXPECT_EQ(m_program.read(QStringLiteral("ustawienia.ini")), before);
    // One entry is the window alone, so cancelling raised no box.
    EXPECT_EQ(m_dialogs->shown().size(), 1u);
    EXPECT_FALSE(m_window.isLoaded());
}

TEST_F(FrmLanguageTest, WithoutTheLanguageFolderTheLoadStopsWithMessage27AndTheWindowStaysOpen) {
    test::TestProgram elsewhere;
    // The folder is redirected after the constructor has loaded the messages, so the error text is
    // still at hand when the language folder is not.
    m_program.state.ProgramFolder = elsewhere.path(QStringLiteral("nothing-here"));
    m_dialogs->answerMessageBox(ui::vbOK);
    showWindow([](frmLanguage& window) {
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.File1->ListCount(), 0);
        // The rest of the load was skipped: design texts, no current name.
        EXPECT_EQ(window.Caption(), u"language");
        EXPECT_EQ(window.Label2->Caption(), u"-");
        emit window.Command2->Click();
    });
    ASSERT_EQ(m_dialogs->shown().size(), 2u);
    // Here the box is entry 0, ahead of the window: it is raised during the load, before the modal
    // display. In the OK test the order is the other way round.
    const auto& box = m_dialogs->shown()[0];
    EXPECT_EQ(box.kind, Kind::MessageBox);
    EXPECT_EQ(box.text, u"Nieprawidłowy plik jezykowy !");
    EXPECT_EQ(box.style, 64);
    EXPECT_EQ(box.title, u"Teralis Pondero [1]");
}

TEST_F(FrmLanguageTest, WithoutTheLanguageKeyTheCurrentNameShowsZero) {
    // The state still names Polski.lag from the constructor, so a caption of "0" shows that the
    // label is read from the settings file and not from the state.
    m_program.write(QStringLiteral("ustawienia.ini"), {});
    showWindow([](frmLanguage& window) {
        EXPECT_EQ(window.Label2->Caption(), u"0");
        emit window.Command2->Click();
    });
}

// Kept apart from FrmLanguageTest because that fixture writes empty language files, while this
// suite needs the supplied ones.
class FrmLanguageSuppliedTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(FrmLanguageSuppliedTexts, TheSuppliedLanguageFilesHoldEveryTextOfTheWindow) {
    test::TestProgram program;
    const QByteArray content = program.useSuppliedLanguageFile(QString::fromLatin1(GetParam()));
    frmLanguage window(program.state);
    window.load();
    // Anything the load wrote to the language file would show up here as a difference from the
    // content it started with.
    EXPECT_EQ(program.languageFile(), content);
}

INSTANTIATE_TEST_SUITE_P(Files, FrmLanguageSuppliedTexts,
                         ::testing::Values("Deutsch.lag", "English.lag", "Polski.lag"));

} // namespace
