// The label: its caption with or without access keys, Change on a new caption, and a label that
// grows with its text.
#include "platform/ui/label.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(Label, ChangeRunsOnlyWhenTheCaptionChanges) {
    ui::Label label;
    QSignalSpy changes(&label, &ui::Label::Change);
    label.setCaption("A");
    label.setCaption("A");
    label.setCaption("B");
    EXPECT_EQ(changes.size(), 2);
}

TEST(Label, AmpersandsMarkAccessKeysUnlessTheLabelShowsThemAsText) {
    ui::Label label;
    label.setCaption("&Raport && test\r\nD");
    EXPECT_EQ(label.text(), "Raport & test\nD");
    label.setUseMnemonic(false);
    EXPECT_EQ(label.text(), "&Raport && test\nD");
    EXPECT_EQ(label.Caption(), "&Raport && test\r\nD");
}

TEST(Label, ALabelThatGrowsKeepsItsWidthAndTakesTheHeightOfItsText) {
    ui::Label label;
    label.resize(200, 10);
    label.setGrowsWithText(true);
    label.setCaption("1\r\n2\r\n3\r\n4\r\n5\r\n6");
    const int sixLines = label.height();
    EXPECT_EQ(label.width(), 200);
    label.setCaption("1\r\n2\r\n3");
    EXPECT_LT(label.height(), sixLines);
    EXPECT_GT(label.height(), 10);
    label.setCaption(QString(400, 'x').replace(QRegularExpression("(x{10})"), "\\1 "));
    EXPECT_GT(label.height(), sixLines) << "a long line wraps at the width";
}

} // namespace
