/*
 * Checks the conversion between QString and single-byte text in both directions, including
 * characters the code page lacks.
 */
#include "platform/core/ansi_text.h"

#include <gtest/gtest.h>

namespace {

TEST(AnsiText, PolishLettersTakeOneByteEach) {
    const QString polish = QStringLiteral("Bład ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ");
    const QByteArray bytes = ansi::fromUnicode(polish);
    EXPECT_EQ(bytes.size(), polish.size());
    EXPECT_EQ(static_cast<unsigned char>(ansi::fromUnicode(QStringLiteral("ł"))[0]), 0xB3);
    EXPECT_EQ(static_cast<unsigned char>(ansi::fromUnicode(QStringLiteral("Ś"))[0]), 0x8C);
    EXPECT_EQ(ansi::toUnicode(bytes), polish);
}

TEST(AnsiText, EveryByteSurvivesARoundTrip) {
    QByteArray all;
    // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(ansi::fromUnicode(ansi::toUnicode(all)), all);
}

TEST(AnsiText, ACharacterOutsideTheCodePageBecomesAQuestionMark) {
    // The euro sign has a place in the code page, 0x80, while the Chinese character has none and
    // is replaced.
    EXPECT_EQ(ansi::fromUnicode(QStringLiteral("a€中b")), QByteArray("a\x80?b"));
}

} // namespace
