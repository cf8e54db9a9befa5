/*
 * Checks how LoadKomunikaty fills state.Komunikaty from the MSG section of the language file and
 * completes the file with built-in messages. The file keeps a line break as the two characters /n,
 * and the table holds it as a carriage return and line feed. Messages 0 to 39 and 45 to 49 are in
 * use; the numbers between them are neither read nor written.
 */
#include "app/core/message_table.h"

#include "tests/app/core/test_program.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

using modOpisyDodatkowe::LoadKomunikaty;

// The keys of one section of a language file, in file order.
QStringList keysOf(const QByteArray& file, const QByteArray& section) {
    // Each header switches collecting on or off, so keys before the first header and in other
    // sections are left out. A key ends at its first equals sign.
    QStringList keys;
    bool inSection = false;
    for (const QByteArray& line : file.split('\n')) {
        const QByteArray text = line.trimmed();
        if (text.startsWith('[')) {
            inSection = text == '[' + section + ']';
            continue;
        }
        if (inSection && text.contains('='))
            keys.append(QString::fromLatin1(text.left(text.indexOf('='))));
    }
    return keys;
}

TEST(LoadKomunikaty, AFreshLanguageFileReceivesEveryBuiltInMessageAsStored) {
    test::TestProgram program;
    LoadKomunikaty(program.state);

    QStringList expectedKeys;
    // 40 keys here and 5 from the next loop make 45. The gap from 40 to 44 is part of the
    // numbering and must not be closed.
    for (int n = 0; n <= 39; ++n)
        expectedKeys.append(QStringLiteral("MSG_") + QString::number(n));
    for (int n = 45; n <= 49; ++n)
        expectedKeys.append(QStringLiteral("MSG_") + QString::number(n));
    const QByteArray file = program.languageFile();
    EXPECT_EQ(keysOf(file, "MSG"), expectedKeys);
    // The ł is the single byte \xB3 in the file. The literal breaks after it because the following
    // a would be read as another hex digit.
    EXPECT_TRUE(file.startsWith("[MSG]\r\nMSG_0=Port jest uzywany. Wy\xB3"
                                "acz program, ktory z "
                                "niego korzysta i sprobuj ponownie.\r\nMSG_1=Program nie zosta\xB3"
                                " poprawnie zainstalowany./n Zainstaluj program ponownie\r\n"));
    EXPECT_TRUE(file.contains("\r\nMSG_21=B\xB3"
                              "ad numer: \r\n"));
    EXPECT_TRUE(file.endsWith("\r\nMSG_49=Zapisz pomiary\r\n"));
}

TEST(LoadKomunikaty, TheTableHoldsTheTextsWithLineBreaksAndLeavesTheOtherEntriesEmpty) {
    test::TestProgram program;
    // Entry 40 is filled in memory and in the file, yet must end up empty: loading clears unused
    // entries and ignores their keys.
    program.state.Komunikaty[40] = QStringLiteral("stale");
    program.writeLanguageFile("[MSG]\r\nMSG_40=never read\r\nMSG_50=never read\r\n");
    LoadKomunikaty(program.state);

    const auto& table = program.state.Komunikaty;
    // Only the characters /n are replaced, so the blank after them stays and begins the second
    // line.
    EXPECT_EQ(table[1],
              u"Program nie został poprawnie zainstalowany.\r\n Zainstaluj program ponownie");
    EXPECT_EQ(table[9], u"Pole 'Stop' nie moze byc mniejsze niz pole 'Start'");
    EXPECT_EQ(table[21], u"Bład numer: ");
    EXPECT_EQ(table[32], u"Kliknij dwukrotnie pomiar aby dodac opis.");
    EXPECT_EQ(table[46], u"Bład");
    for (const int n : {40, 44, 50})
        EXPECT_EQ(table[n], u"") << n;
}

TEST(LoadKomunikaty, AnEmptyMessageGetsItsBuiltInTextBackInFileAndTable) {
    test::TestProgram program;
    // Both keys keep their place and only the empty one is filled. The missing messages follow,
    // from MSG_0 on.
    program.writeLanguageFile("[MSG]\r\nMSG_4=Save?\r\nMSG_5=\r\n");
    LoadKomunikaty(program.state);
    EXPECT_EQ(program.state.Komunikaty[4], u"Save?");
    EXPECT_EQ(program.state.Komunikaty[5], u"Czy chcesz zakonczyc program?");
    EXPECT_TRUE(program.languageFile().startsWith(
        "[MSG]\r\nMSG_4=Save?\r\nMSG_5=Czy chcesz zakonczyc program?\r\nMSG_0="));
}

TEST(LoadKomunikaty, SlashNInATranslationBecomesALineBreak) {
    test::TestProgram program;
    program.writeLanguageFile("[MSG]\r\nMSG_7=First sentence./nSecond one.\r\n");
    LoadKomunikaty(program.state);
    EXPECT_EQ(program.state.Komunikaty[7], u"First sentence.\r\nSecond one.");
    EXPECT_EQ(program.state.Komunikaty[7].split(QStringLiteral("\r\n")).size(), 2);
}

} // namespace
