// The label: its caption with or without access keys, Change on a new caption, and a label that
// grows with its text.
#include "platform/ui/label.h"

#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Three assignments give two signals, since setting "A" again changes nothing. The first "A"
// counts because the label starts out empty.
TEST(Label, ChangeRunsOnlyWhenTheCaptionChanges) {
    ui::Label label;
    QSignalSpy changes(&label, &ui::Label::Change);
    label.setCaption("A");
    label.setCaption("A");
    label.setCaption("B");
    EXPECT_EQ(changes.size(), 2);
}

// With access keys on, a single & disappears and && becomes one &. Turning them off redraws the
// same caption literally, so the label has to keep the caption as it was given. Only the shown
// text turns \r\n into \n; Caption() returns the original.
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
    // The height for six lines is the yardstick: three lines must be lower, so the label also
    // shrinks, and the long wrapped line must be higher.
    const int sixLines = label.height();
    EXPECT_EQ(label.width(), 200);
    label.setCaption("1\r\n2\r\n3");
    EXPECT_LT(label.height(), sixLines);
    EXPECT_GT(label.height(), 10);
    // A space after every ten letters gives the 400 letters places to wrap within 200 pixels.
    label.setCaption(QString(400, 'x').replace(QRegularExpression("(x{10})"), "\\1 "));
    EXPECT_GT(label.height(), sixLines) << "a long line wraps at the width";
}

// A label that grows, as the calibration report uses one: a fixed-pitch font, 431 pixels wide.
void makeGrowing(ui::Label& label) {
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSizeF(9.75);
    courier.setStyleHint(QFont::TypeWriter);
    label.setFont(courier);
    label.setUseMnemonic(false);
    label.resize(431, 17);
    label.setGrowsWithText(true);
}

// Both pictures are brought to one format, because images of different formats never compare
// equal. In this one the unused alpha byte plays no part in the comparison.
QImage picture(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QString lines(int from, int to) {
    QString text;
    for (int i = from; i < to; ++i)
        text += QStringLiteral("Linia %1: wzorzec 200.0000 g, odchylenie 0.000%2 g\r\n")
                    .arg(i)
                    .arg(i % 10);
    return text;
}

// A plain wrapping QLabel with the same font and width serves as the reference, and size and
// pixels must both match. The cases cover the places where line breaking could differ: empty text,
// blank lines, tabs, lone returns and line feeds, and a word wider than the label.
TEST(Label, ALabelThatGrowsDrawsAndMeasuresItsTextAsAWrappingLabelDoes) {
    const QString cases[] = {
        "",
        "Raport",
        "KALIBRACJA WAGI\r\n05-01-2024\r\n 14:03:59\r\n",
        "\r\n\r\nTwo empty lines first, one after\r\n\r\n",
        QString::fromUtf8("Temperatura 21\u00b0C \u0142\u00f3d\u017a \u015b\u0107\r\n"),
        "Tab\tstops\tevery\teight\r\nA lone\rreturn\r\nTwo returns\r\r\nA line feed\nalone",
        QString(300, 'x').replace(QRegularExpression("(x{7})"), "\\1 ") + "\r\nend",
        QString(120, 'y') + " one word wider than the label\r\n",
        lines(0, 40),
    };
    for (const QString& text : cases) {
        ui::Label label;
        makeGrowing(label);
        label.setCaption(text);
        QLabel plain;
        plain.setFont(label.font());
        plain.setTextFormat(Qt::PlainText);
        plain.setWordWrap(true);
        plain.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        plain.setText(QString(text).replace("\r\n", "\n"));
        plain.resize(431, plain.heightForWidth(431));
        EXPECT_EQ(label.size(), plain.size()) << text.toStdString();
        EXPECT_TRUE(picture(label) == picture(plain)) << text.toStdString();
    }
}

TEST(Label, TextAddedAtTheEndOrChangedInsideShowsAsTheSameTextSetAtOnce) {
    ui::Label grown;
    makeGrowing(grown);
    for (int i = 0; i < 200; ++i)
        grown.setCaption(grown.Caption() + lines(i, i + 1));
    EXPECT_EQ(grown.Caption(), lines(0, 200));
    const QString changed = lines(0, 100) + "A line changed inside\r\n" + lines(101, 200);
    grown.setCaption(changed);

    ui::Label whole;
    makeGrowing(whole);
    whole.setCaption(changed);
    EXPECT_EQ(grown.size(), whole.size());
    EXPECT_TRUE(picture(grown) == picture(whole));
}

} // namespace
