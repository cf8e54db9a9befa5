/*
 * Checks the conversion between variants and raw bytes in both directions: a table of values is
 * turned into bytes, and byte strings are read back as a requested type. Numbers are little-endian
 * both ways.
 */
#include "controls/variant_bytes.h"

#include "controls/csocket.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using portlynx::BytesFromVariant;
using portlynx::CSocket;
using portlynx::VariantFromBytes;

TEST(VariantBytes, ValuesGoOutAsTheyLieInMemory) {
    struct Case {
        QVariant value;
        QByteArray bytes;
    };
    // Byte strings with zero bytes give their length, as QByteArray would otherwise stop at the
    // first zero.
    const std::vector<Case> cases = {
        {QStringLiteral("S\r\n"), QByteArray("S\r\n")},
        {QString::fromUtf8("\xc5\x82"), QByteArray("\xb3")}, // Polish l with stroke, code page 1250
        {QByteArray("\x00\x01", 2), QByteArray("\x00\x01", 2)},
        {true, QByteArray("\xff\xff", 2)},
        {QVariant::fromValue<std::int16_t>(0x1234), QByteArray("\x34\x12", 2)},
        {QVariant::fromValue<std::int32_t>(1), QByteArray("\x01\x00\x00\x00", 4)},
        {QVariant::fromValue<std::uint8_t>(7), QByteArray("\x07", 1)},
        {QVariant::fromValue(1.0), QByteArray("\x00\x00\x00\x00\x00\x00\xf0\x3f", 8)},
        {QVariant(), QByteArray()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BytesFromVariant(c.value), c.bytes) << c.value.typeName();
}

TEST(VariantBytes, ValuesComeInFromTheLeadingBytes) {
    const QByteArray bytes("\x00\x00\x00\x00\x00\x00\xf0\x3f", 8);
    EXPECT_EQ(VariantFromBytes(bytes, CSocket::vbDouble).toDouble(), 1.0);
    EXPECT_EQ(VariantFromBytes(bytes, CSocket::vbString).toByteArray(), bytes);
    EXPECT_EQ(VariantFromBytes(bytes, CSocket::vbByteArray).toByteArray(), bytes);
    EXPECT_EQ(VariantFromBytes(QByteArray("\xff\xff", 2), CSocket::vbBoolean).toBool(), true);
    // Currency is a 64-bit integer scaled by 10000: 0x2710 is 10000, which reads as 1.0.
    EXPECT_EQ(
        VariantFromBytes(QByteArray("\x10\x27\0\0\0\0\0\0", 8), CSocket::vbCurrency).toDouble(),
        1.0);
    // One byte is enough for a four-byte Long: the absent upper bytes count as zero.
    EXPECT_EQ(VariantFromBytes(QByteArray("\x05", 1), CSocket::vbLong).toInt(), 5);
}

} // namespace
