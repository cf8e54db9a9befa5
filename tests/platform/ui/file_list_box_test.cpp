/*
 * Fills a temporary folder with files and checks what the list box makes of it: the folder and the
 * pattern together decide the rows, and the chosen row decides FileName. The listing is read back
 * row by row, so both its order and its content count.
 */
#include "platform/ui/file_list_box.h"

#include "platform/core/runtime_error.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

QStringList listed(const ui::FileListBox& list) {
    QStringList names;
    for (int i = 0; i < list.ListCount(); ++i)
        names << list.item(i)->text();
    return names;
}

TEST(FileListBox, ListsTheFilesOfTheFolderThatMatchThePattern) {
    test::TempFolder folder;
    // The files are written out of alphabetical order and with two other kinds of name, so the
    // expected list proves both sorting and filtering.
    for (const char* name : {"Polski.lag", "Deutsch.lag", "English.lag", "opisy.ini", "README"})
        folder.write(name, "x");
    ui::FileListBox list;
    list.setPattern("*.lag");
    list.setPath(folder.path());
    EXPECT_EQ(listed(list), QStringList({"Deutsch.lag", "English.lag", "Polski.lag"}));
    EXPECT_EQ(list.FileName(), "");
    // Rows count from 0, so index 1 is the second of the three sorted names. Until a row is
    // chosen, FileName is empty.
    list.setListIndex(1);
    EXPECT_EQ(list.FileName(), "English.lag");
    // The pattern *.* also matches README, which has no dot, so all five files are listed.
    list.setPattern("*.*");
    EXPECT_EQ(list.ListCount(), 5);
    // No folder of this name was created, and a missing folder is an error, not an empty list.
    EXPECT_THROW(list.setPath(folder.filePath("Language")), rt::RuntimeError);
}

} // namespace
