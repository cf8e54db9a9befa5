/*
 * Exercises a preview window that collects messages through DebugText, each put on a line of its
 * own with the time and the direction. A fixed wall clock makes the times predictable, and a flag
 * shared with the form tells whether it is loaded. The form is created on demand, so the first
 * access through the form reference also raises the flag, and unloading clears both the flag and
 * the text.
 */
#include "app/windows/debug_form.h"

#include "platform/core/clock.h"
#include "platform/ui/form_ref.h"
#include "platform/ui/text_area.h"

#include <QApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class DebugFormTest : public ::testing::Test {
protected:
    DebugFormTest() {
        rt::setWallClockForTests(
            [] { return QDateTime(QDate(2026, 3, 14), QTime(14, 3, 7, 250)); });
    }
    ~DebugFormTest() override { rt::setWallClockForTests({}); }

    bool debugShow = false;
    // The flag is declared before the form because the form writes to it both when it loads and
    // when it unloads.
    ui::FormRef<DebugForm> form{[this] { return std::make_unique<DebugForm>(debugShow); }};

    QString text() { return form->Text1->Text(); }
};

TEST_F(DebugFormTest, LoadingRaisesTheFlagAndUnloadingClearsIt) {
    form->Show();
    EXPECT_TRUE(debugShow);
    EXPECT_EQ(form->Caption(), "Stream Preview");
    EXPECT_TRUE(form.unload());
    EXPECT_FALSE(debugShow);
}

TEST_F(DebugFormTest, ALineShowsTimeHundredthsDirectionAndMessageWithCrLfMarked) {
    form->DebugText("S\r\n", "OUT");
    form->DebugText("12.5 g\r\n", "IN ");
    form->DebugText("A\r\nB\r\n", "OUT");
    // Each line is added with its line break in front, so three messages split into four parts and
    // the first is empty. Breaks inside a message are turned into [CRLF] and add no parts.
    const QStringList lines = text().split("\r\n");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "");
    const QRegularExpression line(R"(^14:03:07\.\d\d \((OUT|IN )\): (.*)$)");
    QStringList messages;
    for (int i = 1; i < 4; ++i) {
        const auto match = line.match(lines[i]);
        ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
        messages << match.captured(1) + "|" + match.captured(2);
    }
    EXPECT_EQ(messages, QStringList({"OUT|S[CRLF]", "IN |12.5 g[CRLF]", "OUT|A[CRLF]B[CRLF]"}));
}

TEST_F(DebugFormTest, TheAppendedLineIsSelected) {
    form->DebugText("one", "OUT");
    const int before = static_cast<int>(text().size());
    form->DebugText("two\r\n", "IN ");
    // The selection begins at the old end of the text, so it includes the line break in front of
    // the new line.
    EXPECT_EQ(form->Text1->SelStart(), before);
    EXPECT_EQ(form->Text1->SelLength(), static_cast<int>(text().size()) - before);
    EXPECT_TRUE(text().mid(before).endsWith("(IN ): two[CRLF]"));
}

TEST_F(DebugFormTest, TheBoxHoldsAtMost1001LinesAndStartsAgainWithOne) {
    for (int i = 1; i <= 1001; ++i)
        form->DebugText(QString::number(i), "OUT");
    EXPECT_EQ(text().count("\r\n"), 1001);
    // The box is emptied before this line is added, so one break remains instead of 1002.
    form->DebugText("last", "OUT");
    EXPECT_EQ(text().count("\r\n"), 1);
    EXPECT_TRUE(text().endsWith("(OUT): last"));
}

TEST_F(DebugFormTest, ReopeningStartsWithAnEmptyBox) {
    form->DebugText("one", "OUT");
    ASSERT_TRUE(form.unload());
    QApplication::processEvents();
    EXPECT_EQ(text(), "");
    EXPECT_TRUE(debugShow);
}

TEST_F(DebugFormTest, TheTextAreaFillsTheWindowBelowItsTopMarginAndTinySizesNeverFail) {
    form->Show();
    form->resize(900, 400);
    QApplication::processEvents();
    const QRect area = form->Text1->geometry();
    EXPECT_EQ(area.top(), ui::twipsToPixels(120));
    EXPECT_EQ(area.left(), 0);
    EXPECT_EQ(area.width(), ui::twipsToPixels(form->Width() - 120));
    EXPECT_EQ(area.height(), ui::twipsToPixels(form->Height() - 480));
    // At this size the subtracted margins exceed the window, so the computed width and height
    // would fall below zero unless they are limited.
    form->resize(3, 3);
    QApplication::processEvents();
    form->showMinimized();
    QApplication::processEvents();
    EXPECT_GE(form->Text1->width(), 0);
    EXPECT_GE(form->Text1->height(), 0);
}

} // namespace
