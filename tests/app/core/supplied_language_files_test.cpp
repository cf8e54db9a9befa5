/*
 * Checks that the supplied language files are complete, translated and consistent in spelling.
 * Each test runs once for each file name listed at the end. SetUp makes the file the current one
 * of a test program and keeps its bytes, which the tests compare with what LoadKomunikaty leaves
 * on disk or scan for words.
 */
#include "app/core/message_table.h"

#include "platform/core/ansi_text.h"
#include "tests/app/core/test_program.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The built-in texts as the program shows them, read with an empty language file.
std::array<QString, kKomunikatyCount> builtInTable() {
    test::TestProgram program;
    modOpisyDodatkowe::LoadKomunikaty(program.state);
    return program.state.Komunikaty;
}

// With 51 messages this leaves out 40 to 44 and 50, for which a translated file too must give the
// same text as an empty one.
bool hasBuiltInText(std::size_t n) {
    return n <= 39 || (n >= 45 && n <= 49);
}

class SuppliedLanguageFile : public ::testing::TestWithParam<const char*> {
protected:
    // A copy of the supplied file in a program folder of the test's own.
    void SetUp() override {
        m_content = m_program.useSuppliedLanguageFile(QString::fromLatin1(GetParam()));
    }

    test::TestProgram m_program;
    QByteArray m_content;
};

TEST_P(SuppliedLanguageFile, HoldsEveryMessageSoTheStartAddsNothing) {
    modOpisyDodatkowe::LoadKomunikaty(m_program.state);
    // Read back after loading, so an entry that the loader had added to the file would show as a
    // difference.
    EXPECT_EQ(m_program.languageFile(), m_content);
    EXPECT_TRUE(m_content.startsWith("[]\r\nok=n\r\n"));
    // Taking out the CRLF pairs leaves only a line feed that stood alone. The replace changes
    // m_content itself, so the checks of the full content come first.
    EXPECT_FALSE(m_content.replace("\r\n", "").contains('\n'));
}

TEST_P(SuppliedLanguageFile, TranslatesEveryMessageOrInPolishGivesTheBuiltInTexts) {
    modOpisyDodatkowe::LoadKomunikaty(m_program.state);
    const auto builtIn = builtInTable();
    const bool polish = QByteArray(GetParam()) == "Polski.lag";
    for (std::size_t n = 0; n < kKomunikatyCount; ++n) {
        const QString& text = m_program.state.Komunikaty[n];
        if (polish || !hasBuiltInText(n))
            EXPECT_EQ(text, builtIn[n]) << n;
        else
            EXPECT_NE(text, builtIn[n]) << n;
    }
}

// A word as it reads without its accents and strokes, in any letter case ("Ważeń" reads "wazen").
QString plainLetters(const QString& word) {
    QString plain;
    // Form D splits an accented letter into its base and a combining mark, which is dropped. The
    // stroke of "ł" is no such mark, so both its cases are replaced by hand below.
    for (const QChar c : word.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c;
    return plain.replace(QChar(0x0142), u'l').replace(QChar(0x0141), u'L').toCaseFolded();
}

TEST_P(SuppliedLanguageFile, SpellsEachWordOfItsTextsOneWay) {
    std::map<QString, std::set<QString>> spellings;
    const QRegularExpression words(QStringLiteral("\\w+"),
                                   QRegularExpression::UseUnicodePropertiesOption);
    for (const QString& line : ansi::toUnicode(m_content).split(QStringLiteral("\r\n"))) {
        if (!line.contains(u'='))
            continue;
        // Only the text after the first "=" counts. "Ważeń" and "wazen" would both go under
        // "wazen" as two spellings and be reported, while "Ważeń" and "ważeń" are one.
        for (const auto& match : words.globalMatch(line.section(u'=', 1)))
            spellings[plainLetters(match.captured())].insert(match.captured().toCaseFolded());
    }
    QStringList twoWays;
    for (const auto& [plain, spelled] : spellings)
        if (spelled.size() > 1)
            twoWays << QStringList(spelled.begin(), spelled.end()).join(QStringLiteral(", "));
    // Keeps the test from passing when hardly any words were found.
    EXPECT_GT(spellings.size(), 100u);
    EXPECT_TRUE(twoWays.isEmpty()) << twoWays.join(QStringLiteral("\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, SuppliedLanguageFile,
                         ::testing::Values("Deutsch.lag", "English.lag", "Polski.lag"));

} // namespace
