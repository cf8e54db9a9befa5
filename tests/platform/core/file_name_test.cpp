/*
 * Checks that names written with backslashes become local paths with forward slashes.
 */
#include "platform/core/file_name.h"

#include <gtest/gtest.h>

namespace {

TEST(FileName, BackslashesSeparateFoldersAndADoubledSeparatorIsAccepted) {
    struct Case {
        const char* name;
        const char* local;
    };
    // A doubled backslash in these literals is one character, so the third name holds a slash
    // followed by a backslash, which must merge into one separator.
    const Case cases[] = {
        {"/opt/pomiar\\dane.mdb", "/opt/pomiar/dane.mdb"},
        {"/opt/pomiar\\sub\\FastExportFile.csv", "/opt/pomiar/sub/FastExportFile.csv"},
        {"/\\FastExportFile.csv", "/FastExportFile.csv"},
        {"/opt/pomiar/seria.ser", "/opt/pomiar/seria.ser"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalFileName(QString::fromUtf8(c.name)), QString::fromUtf8(c.local)) << c.name;
}

} // namespace
