/*
 * Tests the progress window Pasek: its Escape key, its place above other windows and its
 * translated texts. The fixture reaches the window through a FormRef, which builds and loads it on
 * first use, so a language file has to be written before the first access. Unloading drops what a
 * caller has set, and the next access starts from the file again.
 */
#include "app/core/pasek.h"

#include "app/core/program_state.h"

#include "platform/ui/form_ref.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/topmost.h"

#include "tests/app/core/test_program.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

class PasekTest : public ::testing::Test {
protected:
    test::TestProgram m_program;
    ui::FormRef<Pasek> m_pasek{[this] { return std::make_unique<Pasek>(m_program.state); }};
};

TEST_F(PasekTest, EscapeClearsKontynuujAndOtherKeysDoNot) {
    m_program.state.Kontynuuj = true;
    m_pasek->Show();
    // The keys go to the progress bar, not to the window, so Escape must work while a child
    // control receives the input.
    QTest::keyClick(m_pasek->ProgressBar1, Qt::Key_A);
    QTest::keyClick(m_pasek->ProgressBar1, Qt::Key_Return);
    EXPECT_TRUE(m_program.state.Kontynuuj);
    QTest::keyClick(m_pasek->ProgressBar1, Qt::Key_Escape);
    EXPECT_FALSE(m_program.state.Kontynuuj);
    // Escape only clears the flag; the window stays loaded.
    EXPECT_TRUE(m_pasek.isLoaded());
}

TEST_F(PasekTest, StaysOnTopWhileShown) {
    m_pasek->Show();
    ASSERT_TRUE(test::waitUntil([&] { return m_pasek->isVisible(); }));
    EXPECT_TRUE(ui::isTopmost(&m_pasek.get()));
}

TEST_F(PasekTest, ItsLoadTranslatesItAndACallersCaptionLastsUntilItIsUnloaded) {
    m_program.writeLanguageFile("[D7]\r\nx=Creating report (ESC to cancel)\r\n50%=half\r\n");
    EXPECT_EQ(m_pasek->Caption(), u"Creating report (ESC to cancel)");
    EXPECT_EQ(m_pasek->Label3->Caption(), u"half");
    EXPECT_EQ(m_pasek->ProgressBar1->Max(), 100);
    // The caller's caption and maximum are set before Show(), which must not load the texts a
    // second time over them.
    m_pasek->setCaption(QStringLiteral("Zapisywanie (ESC aby anulowac)"));
    m_pasek->ProgressBar1->setMax(7);
    m_pasek->Show();
    EXPECT_EQ(m_pasek->Caption(), u"Zapisywanie (ESC aby anulowac)");

    m_pasek.unload();
    test::pumpFor(0);
    // This access loads the window anew, so the caption comes from the file and the maximum goes
    // from 7 back to 100.
    EXPECT_EQ(m_pasek->Caption(), u"Creating report (ESC to cancel)");
    EXPECT_EQ(m_pasek->ProgressBar1->Max(), 100);
    // The supplied 50% is kept, and the two captions the file lacked are added behind it.
    EXPECT_EQ(m_program.languageFile(),
              "[D7]\r\nx=Creating report (ESC to cancel)\r\n50%=half\r\n0%=0%\r\n100%=100%\r\n");
}

class PasekSuppliedTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(PasekSuppliedTexts, TheSuppliedLanguageFilesHoldEveryTextOfTheWindow) {
    test::TestProgram program;
    const QByteArray content = program.useSuppliedLanguageFile(QString::fromLatin1(GetParam()));
    Pasek pasek(program.state);
    pasek.load();
    // A text missing from the file would be written into it during the load, so unchanged bytes
    // mean that every lookup found its key.
    EXPECT_EQ(program.languageFile(), content);
}

INSTANTIATE_TEST_SUITE_P(Files, PasekSuppliedTexts,
                         ::testing::Values("Deutsch.lag", "English.lag", "Polski.lag"));

} // namespace
