/*
 * Checks how a help file's name is made from a language file's name, and how its full path is then
 * chosen. The path tests write files below the Language folder, put a name into state.PlikPomocy
 * and compare what HelpFilePath returns, with English.chm as the fallback.
 */
#include "app/core/help_file.h"

#include "tests/app/core/test_program.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* language;
    const char* help;
};

TEST(HelpFile, LagBecomesChmWhereverItStandsWithLetterCaseSignificant) {
    // The letters lag are replaced, not an extension: Flagowy.lag changes in two places and gives
    // Fchmowy.chm, while Deutsch.LAG stays as it is.
    const std::vector<NameCase> cases = {
        {"Deutsch.lag", "Deutsch.chm"},
        {"Flagowy.lag", "Fchmowy.chm"},
        {"lagos.lag", "chmos.chm"},
        {"Deutsch.LAG", "Deutsch.LAG"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpFileName(QString::fromLatin1(c.language)), QString::fromLatin1(c.help));
}

TEST(HelpFile, AHelpFileAnywhereBelowTheLanguageFolderIsUsedElseTheEnglishOne) {
    test::TestProgram program;
    const QString language = program.state.ProgramFolder + QStringLiteral("/Language/");
    program.write(QStringLiteral("Language/Deutsch.lag"), {});
    // The file lies two folders down, yet the path expected below is directly under Language, so
    // the search decides only which name is used.
    program.write(QStringLiteral("Language/help/de/Deutsch.chm"), {});

    program.state.PlikPomocy = QStringLiteral("Deutsch.chm");
    EXPECT_EQ(HelpFilePath(program.state), language + QStringLiteral("Deutsch.chm"));
    for (const char* missing : {"Polski.chm", "Deutsch.LAG", "DEUTSCH.chm", ""}) {
        program.state.PlikPomocy = QString::fromLatin1(missing);
        EXPECT_EQ(HelpFilePath(program.state), language + QStringLiteral("English.chm")) << missing;
    }
}

TEST(HelpFile, AHelpFileNameThatNamesAFolderTooGivesTheEnglishOne) {
    test::TestProgram program;
    const QString language = program.state.ProgramFolder + QStringLiteral("/Language/");
    program.write(QStringLiteral("Language/help/Deutsch.chm"), {});
    // The file does exist under help, so the fallback comes from the folder in the name.
    for (const char* name :
         {"help/Deutsch.chm", "help\\Deutsch.chm", "../Language/help/Deutsch.chm"}) {
        program.state.PlikPomocy = QString::fromLatin1(name);
        EXPECT_EQ(HelpFilePath(program.state), language + QStringLiteral("English.chm")) << name;
    }
}

} // namespace
