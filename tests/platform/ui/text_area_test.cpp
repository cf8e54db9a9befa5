/*
 * Checks that text keeps its CR LF breaks and that selection positions count both characters.
 */
#include "platform/ui/text_area.h"

#include <gtest/gtest.h>

namespace {

TEST(TextArea, KeepsCrLfLineBreaksAndCountsThemInSelectionPositions) {
    ui::TextArea area;
    const QString line = QStringLiteral("\r\n14:03:07.25 (OUT): S[CRLF]");
    area.setText(line + line);
    EXPECT_EQ(area.Text(), line + line);
    area.select(static_cast<int>(line.size()), static_cast<int>(line.size()));
    EXPECT_EQ(area.SelStart(), line.size());
    EXPECT_EQ(area.SelLength(), line.size());
    // QTextCursor gives a line break as the single character U+2029; the escape ends after four
    // digits, so "14" is text.
    EXPECT_EQ(area.textCursor().selectedText(), QStringLiteral("\u202914:03:07.25 (OUT): S[CRLF]"));
}

} // namespace
