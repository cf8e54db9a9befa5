/*
 * Pins down how INI files are read and written through the Windows private-profile calls, byte for
 * byte. The tests share one file in a temporary folder: they write raw content or make entries
 * through the API, then compare either the value read or the whole file. Reading covers matching,
 * trimming, defaults and short buffers. Writing covers which bytes may change, and what remains
 * when a write fails.
 */
#include "platform/profile/private_profile.h"

#include "platform/core/ansi_text.h"
#include "platform/core/last_error.h"

#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

#include <vector>

namespace {

using win32::DWORD;

// The folder starts empty, so test.ini does not exist until a test writes it. Tests of a missing
// file and of the first write depend on that.
class PrivateProfileTest : public ::testing::Test {
protected:
    // The calls ending in A take bytes in the ANSI code page, so the path is converted before it
    // is passed.
    QByteArray fileName() const { return ansi::fromUnicode(m_folder.filePath("test.ini")); }
    void writeFile(const QByteArray& content) const { m_folder.write("test.ini", content); }
    QByteArray fileContent() const { return m_folder.read("test.ini"); }

    // Reads through a buffer of the given size, as the program's settings reader does.
    QByteArray get(const char* section, const char* key, const char* defaultValue,
                   DWORD size = 1000, DWORD* copied = nullptr) const {
        QByteArray buffer(static_cast<qsizetype>(size), '\0');
        const DWORD n = win32::GetPrivateProfileStringA(section, key, defaultValue, buffer.data(),
                                                        size, fileName().constData());
        if (copied != nullptr)
            *copied = n;
        // The first zero must stand exactly at the returned length, so the count leaves out the
        // terminator. A buffer filled to its last byte without a zero gives -1 here and fails.
        EXPECT_EQ(buffer.indexOf('\0'), static_cast<qsizetype>(n));
        return buffer.left(n);
    }
    // A null value asks for the key to be removed, whereas an empty string stores "key=" with
    // nothing after it.
    bool put(const char* section, const char* key, const char* value) const {
        return win32::WritePrivateProfileStringA(section, key, value, fileName().constData()) ==
               win32::TRUE;
    }

    test::TempFolder m_folder;
};

// The value is what the read should return, after trimming and unquoting, not the text as it
// stands in the file.
struct ReadCase {
    const char* section;
    const char* key;
    QByteArray value;
};

TEST_F(PrivateProfileTest, FindsSectionsAndKeysWithoutRegardToCaseAndBlanks) {
    // Each line tries one rule. Blanks around names and values are dropped, but a matching pair of
    // quotes is removed and keeps the blanks inside it. A lone quote, or quotes in the middle,
    // stay as text. The header "[Pomiar [1]\Setup\Cykl]" has to be read up to its last bracket.
    writeFile("; settings\r\n"
              "[ustawienia]\r\n"
              "Nr_wagi=3\r\n"
              "   language  =  Polski.lag  \r\n"
              "MasaFormat=#0.000\r\n"
              "BaudRate\t=\t4800\r\n"
              "empty=\r\n"
              "quoted=\"  a b  \"\r\n"
              "single='x'\r\n"
              "half=\"x\r\n"
              "inner=a \"b\" c\r\n"
              "\r\n"
              "  [ EXPORT ]  \r\n"
              "fastExportFileName=Plik\r\n"
              "[Pomiar [1]\\Setup\\Cykl]\r\n"
              "Okno1=12,5\r\n");
    // The last three cases must fall back to the default. The first of them asks for a key that
    // exists under EXPORT, so a search that ran on past the end of its section would be caught.
    const std::vector<ReadCase> cases = {
        {"ustawienia", "Nr_wagi", "3"},
        {"USTAWIENIA", "nr_WAGI", "3"},
        {"ustawienia", " language", "Polski.lag"},
        {" ustawienia ", "language", "Polski.lag"},
        {"ustawienia", "MasaFormat ", "#0.000"},
        {"ustawienia", "BaudRate ", "4800"},
        {"ustawienia", "empty", ""},
        {"ustawienia", "quoted", "  a b  "},
        {"ustawienia", "single", "x"},
        {"ustawienia", "half", "\"x"},
        {"ustawienia", "inner", "a \"b\" c"},
        {"export", "fastExportFileName", "Plik"},
        {"Pomiar [1]\\Setup\\Cykl", "Okno1", "12,5"},
        {"ustawienia", "fastExportFileName", "default"},
        {"ustawienia", "missing", "default"},
        {"missing", "Nr_wagi", "default"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get(c.section, c.key, "default"), c.value) << c.section << "/" << c.key;
}

TEST_F(PrivateProfileTest, MissingFileGivesTheDefaultWithoutItsTrailingBlanks) {
    EXPECT_EQ(get("ustawienia", "language", "Deutsch.lag"), "Deutsch.lag");
    // The default is trimmed at its end like a stored value, and a null default reads as empty
    // text.
    EXPECT_EQ(get("ustawienia", "language", "Deutsch.lag  "), "Deutsch.lag");
    EXPECT_EQ(get("ustawienia", "language", nullptr), "");
    EXPECT_FALSE(m_folder.exists("test.ini"));
}

TEST_F(PrivateProfileTest, ValueThatDoesNotFitIsCutAndReportsSizeLessOne) {
    // The buffer size counts the terminator, so size 4 leaves room for "abc" out of "abcdef" and
    // the call returns 3. With size 1000, the 999 letters of k999 fit exactly and also return 999.
    // A result of size less one therefore does not tell a caller whether text was cut; k998
    // returns 998 and is surely whole. A default is cut in the same way.
    writeFile("[s]\r\nk999=" + QByteArray(999, 'a') + "\r\nk998=" + QByteArray(998, 'b') +
              "\r\nshort=abcdef\r\n");
    DWORD copied = 0;
    EXPECT_EQ(get("s", "k999", "d", 1000, &copied), QByteArray(999, 'a'));
    EXPECT_EQ(copied, 999u);
    EXPECT_EQ(get("s", "k998", "d", 1000, &copied), QByteArray(998, 'b'));
    EXPECT_EQ(copied, 998u);
    EXPECT_EQ(get("s", "short", "d", 4, &copied), "abc");
    EXPECT_EQ(copied, 3u);
    EXPECT_EQ(get("s", "missing", "default", 4, &copied), "def");
    EXPECT_EQ(copied, 3u);
}

TEST_F(PrivateProfileTest, FirstWriteCreatesFileSectionAndKey) {
    ASSERT_TRUE(put("EXPORT", "fastExportEnabled", "False"));
    ASSERT_TRUE(put("EXPORT", "fastExportFileName", "FastExportFile"));
    ASSERT_TRUE(put("COMMANDS", "CMD_SEND_STABLE", "S"));
    // New sections go to the end of the file in the order they were first written, and a second
    // key joins its section instead of repeating the header.
    EXPECT_EQ(fileContent(), "[EXPORT]\r\n"
                             "fastExportEnabled=False\r\n"
                             "fastExportFileName=FastExportFile\r\n"
                             "[COMMANDS]\r\n"
                             "CMD_SEND_STABLE=S\r\n");
    EXPECT_EQ(get("export", "FASTEXPORTENABLED", "0"), "False");
}

TEST_F(PrivateProfileTest, WriteChangesOnlyItsOwnLine) {
    // The content is uneven on purpose: a comment, an indented key, a line ending in a bare \n, a
    // blank line between sections and no line end after the last line. A writer that normalized
    // the file would change some of these bytes.
    const QByteArray before = "; comment kept\r\n"
                              "[ustawienia]\r\n"
                              "  language = Polski.lag\r\n"
                              "odd line without equals\n"
                              "pomiarShowNote=1\r\n"
                              "\r\n"
                              "[EXPORT]\r\n"
                              "x=1";
    // The last member is the whole file expected after the write, so bytes outside the touched
    // line are compared too.
    struct WriteCase {
        const char* section;
        const char* key;
        const char* value;
        QByteArray after;
    };
    // A replaced line is rewritten without its old blanks, so "  language = Polski.lag" becomes
    // "language=". A new key goes after the last entry of its section, before the blank line:
    // "max=1" follows pomiarShowNote. When text is added after "x=1", that line first gets its
    // missing line end. Removing a key that is not there succeeds and changes nothing.
    const std::vector<WriteCase> cases = {
        {"ustawienia", "pomiarShowNote", "True",
         "; comment kept\r\n[ustawienia]\r\n  language = Polski.lag\r\nodd line without "
         "equals\npomiarShowNote=True\r\n\r\n[EXPORT]\r\nx=1"},
        {"USTAWIENIA", " language", "",
         "; comment kept\r\n[ustawienia]\r\nlanguage=\r\nodd line without "
         "equals\npomiarShowNote=1\r\n\r\n[EXPORT]\r\nx=1"},
        {"ustawienia", "max", "1",
         "; comment kept\r\n[ustawienia]\r\n  language = Polski.lag\r\nodd line without "
         "equals\npomiarShowNote=1\r\nmax=1\r\n\r\n[EXPORT]\r\nx=1"},
        {"EXPORT", "y", "2",
         "; comment kept\r\n[ustawienia]\r\n  language = Polski.lag\r\nodd line without "
         "equals\npomiarShowNote=1\r\n\r\n[EXPORT]\r\nx=1\r\ny=2\r\n"},
        {"COMMANDS", "CMD_SEND_UNSTABLE", "SI",
         "; comment kept\r\n[ustawienia]\r\n  language = Polski.lag\r\nodd line without "
         "equals\npomiarShowNote=1\r\n\r\n[EXPORT]\r\nx=1\r\n[COMMANDS]\r\nCMD_SEND_UNSTABLE="
         "SI\r\n"},
        {"ustawienia", "pomiarShowNote", nullptr,
         "; comment kept\r\n[ustawienia]\r\n  language = Polski.lag\r\nodd line without "
         "equals\n\r\n[EXPORT]\r\nx=1"},
        {"ustawienia", "missing", nullptr, before},
    };
    for (const auto& c : cases) {
        // The file is put back before each case, so the cases do not build on each other.
        writeFile(before);
        ASSERT_TRUE(put(c.section, c.key, c.value)) << c.key;
        EXPECT_EQ(fileContent(), c.after) << c.section << "/" << c.key;
    }
}

TEST_F(PrivateProfileTest, AWriteThatChangesNothingLeavesTheFileAsItIs) {
    const QByteArray content = "[ustawienia]\r\nNr_wagi=3\r\n";
    writeFile(content);
    // The inode number tells whether the file on disk is still the same one. Equal content alone
    // would not show that it had been replaced by an identical copy.
    const auto fileIdentity = [&] {
        struct stat status {};
        ::stat(m_folder.filePath("test.ini").toLocal8Bit().constData(), &status);
        return status.st_ino;
    };
    const auto before = fileIdentity();
    ASSERT_TRUE(put("ustawienia", "Nr_wagi", "3"));
    EXPECT_EQ(fileIdentity(), before) << "the file was replaced";
    ASSERT_TRUE(put("ustawienia", "missing", nullptr));
    EXPECT_EQ(fileIdentity(), before) << "the file was replaced";
    EXPECT_EQ(fileContent(), content);

    // A real change must still reach the file, which rules out a writer that passes the checks
    // above by doing nothing.
    ASSERT_TRUE(put("ustawienia", "Nr_wagi", "4"));
    EXPECT_EQ(fileContent(), "[ustawienia]\r\nNr_wagi=4\r\n");
}

TEST_F(PrivateProfileTest, TextsPassThroughTheAnsiCodePage) {
    const QByteArray key = ansi::fromUnicode(QStringLiteral("Wartość"));
    const QByteArray value = ansi::fromUnicode(QStringLiteral("Łódź żółw"));
    ASSERT_TRUE(put("ustawienia", key.constData(), value.constData()));
    EXPECT_EQ(fileContent(), "[ustawienia]\r\n" + key + "=" + value + "\r\n");
    // Finding "Wartość" by "WARTOŚĆ" needs case folding for the code page's accented letters, not
    // just for A to Z.
    const QByteArray upperKey = ansi::fromUnicode(QStringLiteral("WARTOŚĆ"));
    EXPECT_EQ(get("ustawienia", upperKey.constData(), "d"), value);
}

TEST_F(PrivateProfileTest, WriteThatCannotBeDoneReportsFailure) {
    const QByteArray missingFolder = ansi::fromUnicode(m_folder.filePath("none/test.ini"));
    EXPECT_EQ(win32::WritePrivateProfileStringA("s", "k", "v", missingFolder.constData()),
              win32::FALSE);
    // The last error is read straight after the failed call, because a later call may overwrite
    // it.
    EXPECT_EQ(win32::GetLastError(), win32::ERROR_PATH_NOT_FOUND);

    writeFile("[s]\r\nk=old\r\n");
    QFile::setPermissions(m_folder.filePath("test.ini"), QFile::ReadOwner);
    EXPECT_FALSE(put("s", "k", "new"));
    EXPECT_EQ(win32::GetLastError(), win32::ERROR_ACCESS_DENIED);
    // The file stays readable by its owner, so the old value must still come back after the
    // refused write.
    EXPECT_EQ(get("s", "k", "d"), "old");
}

TEST_F(PrivateProfileTest, AWriteOnAFullDiskFailsAndTheFileKeepsWhatItHeld) {
    writeFile("[s]\r\nk=old\r\nother=kept\r\n");
    // Starts as true so that the expectation below passes only if the call itself returned false.
    bool written = true;
    {
        // The full disk is simulated while this object lives. The inner block ends it before the
        // results are checked and the file is read.
        const test::FullDiskForFiles full;
        written = put("s", "k", "new");
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(fileContent(), "[s]\r\nk=old\r\nother=kept\r\n");
}

// The file name is joined with a backslash. If it were taken literally, the text would land in a
// file with an odd name and fileContent would not find it.
TEST_F(PrivateProfileTest, BackslashesInTheFileNameSeparateFolders) {
    const QByteArray windowsStyle = ansi::fromUnicode(m_folder.path() + "\\test.ini");
    ASSERT_EQ(win32::WritePrivateProfileStringA("s", "k", "v", windowsStyle.constData()),
              win32::TRUE);
    EXPECT_EQ(fileContent(), "[s]\r\nk=v\r\n");
}

} // namespace
