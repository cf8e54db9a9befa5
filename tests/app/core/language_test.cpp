/*
 * Covers LangString, which looks a text up in the language file and falls back to the built-in
 * text given by the caller. A lookup can also write: a missing key or an empty translation gets
 * the built-in text in the file, so the tests compare both the returned text and the file's bytes.
 * Without a usable language file name or folder, the built-in text is returned and nothing reaches
 * the disk.
 */
#include "app/core/language.h"

#include "tests/app/core/test_program.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

using modOpisyDodatkowe::LangString;

TEST(LangString, AMissingKeyReceivesTheBuiltInTextInTheOrderOfTheLookups) {
    test::TestProgram program;
    EXPECT_EQ(LangString(program.state, {}, QStringLiteral("ok"), QStringLiteral("n")), u"n");
    EXPECT_EQ(LangString(program.state, QStringLiteral("D7"), QStringLiteral("x"),
                         QStringLiteral("Tworzenie raportu (ESC aby anulowac)")),
              u"Tworzenie raportu (ESC aby anulowac)");
    EXPECT_EQ(
        LangString(program.state, QStringLiteral("D7"), QStringLiteral("0%"), QStringLiteral("0%")),
        u"0%");
    // The file did not exist before the first lookup. Keys are appended under their section as
    // they are asked for, and an empty section name gives the header [].
    EXPECT_EQ(program.languageFile(), "[]\r\n"
                                      "ok=n\r\n"
                                      "[D7]\r\n"
                                      "x=Tworzenie raportu (ESC aby anulowac)\r\n"
                                      "0%=0%\r\n");
}

TEST(LangString, ATranslationIsReturnedAndAnEmptyOneIsReplacedByTheBuiltInText) {
    test::TestProgram program;
    program.writeLanguageFile("[D14]\r\n&Ok=&OK\r\nAnuluj=\r\n");
    // The lookup asks for d14 while the file says D14: the section matches in either case, and no
    // second section appears in the final comparison.
    EXPECT_EQ(LangString(program.state, QStringLiteral("d14"), QStringLiteral("&Ok"),
                         QStringLiteral("&Ok")),
              u"&OK");
    // An empty value counts as missing here, although INI::GetINI itself returns it as empty. The
    // text is filled in on the line where the key already stands.
    EXPECT_EQ(LangString(program.state, QStringLiteral("D14"), QStringLiteral("Anuluj"),
                         QStringLiteral("Anuluj")),
              u"Anuluj");
    EXPECT_EQ(program.languageFile(), "[D14]\r\n&Ok=&OK\r\nAnuluj=Anuluj\r\n");
}

TEST(LangString, ATextTooLongForTheSettingsReaderIsReturnedWholeAndNeverOverwritten) {
    // 998 is the longest value INI::GetINI returns; 999 and 4000 exceed it. If such a text were
    // taken for a missing one, the built-in text would overwrite the translation, so the file must
    // stay identical.
    for (const int length : {998, 999, 4000}) {
        test::TestProgram program;
        const QByteArray content = "[MSG]\r\nMSG_7=" + QByteArray(length, 'w') + "\r\n";
        program.writeLanguageFile(content);
        EXPECT_EQ(LangString(program.state, QStringLiteral("MSG"), QStringLiteral("MSG_7"),
                             QStringLiteral("built-in")),
                  QString(length, u'w'));
        EXPECT_EQ(program.languageFile(), content) << length;
    }
}

TEST(LangString, WithoutALanguageFolderTheBuiltInTextIsUsedAndNothingIsWritten) {
    test::TestProgram program;
    // This folder is not created beforehand, and the lookup must not create it either.
    program.state.ProgramFolder = program.path(QStringLiteral("elsewhere"));
    EXPECT_EQ(LangString(program.state, QStringLiteral("MSG"), QStringLiteral("MSG_5"),
                         QStringLiteral("Czy chcesz zakonczyc program?")),
              u"Czy chcesz zakonczyc program?");
    EXPECT_FALSE(program.exists(QStringLiteral("elsewhere")));
}

TEST(LangString, WithoutALanguageFileNameTheBuiltInTextIsUsedAndNothingIsWritten) {
    test::TestProgram program;
    program.state.PlikJezykowy.clear();
    EXPECT_EQ(LangString(program.state, QStringLiteral("MSG"), QStringLiteral("MSG_5"),
                         QStringLiteral("Czy chcesz zakonczyc program?")),
              u"Czy chcesz zakonczyc program?");
    EXPECT_TRUE(QDir(program.path(QStringLiteral("Language"))).isEmpty());
}

TEST(LangString, ALanguageSettingThatIsNoBareLagFileNameCountsAsAMissingFileNeverWritten) {
    // The names cover both kinds of slash, an absolute path, a drive prefix, a wrong extension and
    // the bare parent folder.
    for (const QString& name :
         {QStringLiteral("..\\..\\victim.txt"), QStringLiteral("../victim.lag"),
          QStringLiteral("..\\victim.lag"), QStringLiteral("/tmp/victim.lag"),
          QStringLiteral("C:victim.lag"), QStringLiteral("victim.txt"), QStringLiteral("..")}) {
        test::TestProgram program;
        // The two files lie where the relative names could lead, so a write that left the Language
        // folder would replace the text keep.
        program.write(QStringLiteral("victim.txt"), "keep");
        program.write(QStringLiteral("victim.lag"), "keep");
        program.state.PlikJezykowy = name;
        EXPECT_EQ(LangString(program.state, QStringLiteral("MSG"), QStringLiteral("MSG_5"),
                             QStringLiteral("built-in")),
                  u"built-in");
        EXPECT_EQ(program.read(QStringLiteral("victim.txt")), "keep") << name.toStdString();
        EXPECT_EQ(program.read(QStringLiteral("victim.lag")), "keep") << name.toStdString();
        // An empty folder shows that the rejected name was not cut down to its last part and
        // written inside Language instead.
        EXPECT_TRUE(QDir(program.path(QStringLiteral("Language"))).isEmpty());
    }
}

TEST(LangString, ABareLagFileNameInAnyLetterCaseIsTheLanguageFile) {
    test::TestProgram program;
    // The extension is accepted in capitals, and the file is created under the spelling of the
    // setting.
    program.state.PlikJezykowy = QStringLiteral("Deutsch.LAG");
    LangString(program.state, QStringLiteral("MSG"), QStringLiteral("MSG_5"), QStringLiteral("x"));
    EXPECT_TRUE(program.exists(QStringLiteral("Language/Deutsch.LAG")));
}

} // namespace
