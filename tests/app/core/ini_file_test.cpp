/*
 * Fixes the contract of the INI functions against a real file in a temporary folder. Tests write
 * raw bytes with writeFile and read them through GetINI or GetWholeINI, or write through WriteINI
 * and check the bytes on disk. GetINI has a length limit and a caller's default, whereas
 * GetWholeINI has no such limit and gives an empty text for a missing key.
 */
#include "app/core/ini_file.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString file() const { return m_folder.filePath(QStringLiteral("ustawienia.ini")); }
    void writeFile(const QByteArray& content) const {
        m_folder.write(QStringLiteral("ustawienia.ini"), content);
    }

    test::TempFolder m_folder;
};

struct LengthCase {
    int length;
    bool readsAsStored;
};

TEST_F(IniFileTest, ValuesThatFillTheBufferReadAsTheDefault) {
    // A value of 998 characters is the longest that comes back; one of 999 gives the default
    // instead of a shortened text.
    const std::vector<LengthCase> cases = {{1, true}, {998, true}, {999, false}, {1500, false}};
    for (const auto& c : cases) {
        const QString stored(c.length, u'7');
        writeFile("[ustawienia]\r\nHostIP=" + stored.toLatin1() + "\r\n");
        const QString read = INI::GetINI(file(), QStringLiteral("ustawienia"),
                                         QStringLiteral("HostIP"), QStringLiteral("10.0.0.1"));
        EXPECT_EQ(read, c.readsAsStored ? stored : QStringLiteral("10.0.0.1")) << c.length;
    }
}

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheDefaultButAnEmptyValueReadsEmpty) {
    const auto get = [this](const char* section, const char* key) {
        return INI::GetINI(file(), QString::fromLatin1(section), QString::fromLatin1(key),
                           QStringLiteral("dflt"));
    };
    EXPECT_EQ(get("ustawienia", "language"), u"dflt");
    // Blanks are dropped on both sides: the file has them around Nr_wagi and 7, the lookups below
    // have them around the key. Section and key also match in another letter case.
    writeFile("[ustawienia]\r\nlanguage=\r\n  Nr_wagi = 7 \r\n");
    EXPECT_EQ(get("ustawienia", " language"), u"");
    EXPECT_EQ(get("USTAWIENIA", "nr_wagi "), u"7");
    EXPECT_EQ(get("ustawienia", "Speed"), u"dflt");
    EXPECT_EQ(get("EXPORT", "Nr_wagi"), u"dflt");
}

TEST_F(IniFileTest, WritesCreateTheFileAndPassThroughTheAnsiCodePage) {
    EXPECT_TRUE(INI::WriteINI(file(), QStringLiteral("MSG"), QStringLiteral("MSG_46"),
                              QStringLiteral("Bład")));
    // The literal is split after \xB3, the ł of the ANSI code page, because the letters a and d
    // are hex digits and would otherwise join the escape.
    EXPECT_EQ(m_folder.read(QStringLiteral("ustawienia.ini")), "[MSG]\r\nMSG_46=B\xB3"
                                                               "ad\r\n");
    EXPECT_EQ(INI::GetINI(file(), QStringLiteral("MSG"), QStringLiteral("MSG_46"), {}), u"Bład");
}

TEST_F(IniFileTest, AWriteIntoAMissingFolderFails) {
    EXPECT_FALSE(INI::WriteINI(m_folder.path() + QStringLiteral("\\absent\\x.ini"),
                               QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
}

TEST_F(IniFileTest, TheWholeReaderReadsValuesOfAnyLength) {
    // 5000 characters is far past the 998 that GetINI can return.
    const QString stored(5000, u'x');
    writeFile("[D4]\r\nlong=" + stored.toLatin1() + "\r\nshort=abc\r\n");
    EXPECT_EQ(INI::GetWholeINI(file(), QStringLiteral("D4"), QStringLiteral("long")), stored);
    EXPECT_EQ(INI::GetWholeINI(file(), QStringLiteral("D4"), QStringLiteral("short")), u"abc");
    EXPECT_EQ(INI::GetWholeINI(file(), QStringLiteral("D4"), QStringLiteral("none")), u"");
}

} // namespace
