/*
 * Searches a folder and its subfolders for a file by exact name, on a small tree built afresh for
 * each test. The helper turns the root into ANSI bytes and the path found back into Unicode, and
 * reports a failed search as no value.
 */
#include "platform/core/search_tree.h"

#include "platform/core/ansi_text.h"
#include "platform/core/last_error.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>

#include <optional>

namespace {

class SearchTreeTest : public ::testing::Test {
protected:
    SearchTreeTest() {
        QDir(m_folder.path()).mkpath(QStringLiteral("a/b"));
        m_folder.write(QStringLiteral("a/b/Deutsch.chm"), {});
        // The asterisk is part of this file's real name, so a search for it shows that the
        // character is taken literally.
        m_folder.write(QStringLiteral("a/x*.chm"), {});
    }

    // The path found, or nothing.
    std::optional<QString> search(const QString& root, const char* name) {
        char found[win32::MAX_PATH] = {};
        if (win32::SearchTreeForFile(ansi::fromUnicode(root).constData(), name, found) == 0)
            return std::nullopt;
        return ansi::toUnicode(QByteArray(found));
    }

    test::TempFolder m_folder;
};

TEST_F(SearchTreeTest, FindsAFileInASubfolderByItsExactName) {
    EXPECT_EQ(search(m_folder.path() + QStringLiteral("\\"), "Deutsch.chm"),
              m_folder.filePath(QStringLiteral("a/b/Deutsch.chm")));
    // The folder part of the name is ignored: the file is found under a although the name says
    // sub.
    EXPECT_EQ(search(m_folder.path(), "sub\\x*.chm"),
              m_folder.filePath(QStringLiteral("a/x*.chm")));
}

TEST_F(SearchTreeTest, ADifferentLetterCaseOrAWildcardDoesNotMatch) {
    // "b" exists, but as a folder, which does not count as a file found.
    for (const char* name : {"deutsch.chm", "*.chm", "Deutsch.ch?", "b"}) {
        EXPECT_EQ(search(m_folder.path(), name), std::nullopt) << name;
        EXPECT_EQ(win32::GetLastError(), win32::ERROR_FILE_NOT_FOUND);
    }
    EXPECT_EQ(search(m_folder.filePath(QStringLiteral("absent")), "Deutsch.chm"), std::nullopt);
}

} // namespace
