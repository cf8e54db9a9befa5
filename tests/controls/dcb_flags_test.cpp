/*
 * Checks how a 32-bit flag word is split into the separate fields of DCB_fBitFields, and how bits
 * of a word are tested and changed. A table pairs words with the complete struct expected from
 * them, mostly one bit at a time, and a second test decodes a word with all bits set. One-bit
 * flags come out as 0 or -1, two-bit fields as a number from 0 to 3, and the bits from 15 up stay
 * in place in Dummy2.
 */
#include "controls/dcb_flags.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using portlynx::DCB_fBitFields;

// Starts from a zeroed struct, so a case names only the fields it expects to be non-zero.
DCB_fBitFields fieldsWith(void (*set)(DCB_fBitFields&)) {
    DCB_fBitFields fields{};
    set(fields);
    return fields;
}

TEST(DcbFlags, EachBitLandsInItsField) {
    struct Case {
        std::int32_t word;
        DCB_fBitFields expected;
    };
    // Two-bit fields are shifted down: 0x3000 is bits 12 and 13 and gives RtsControl 3, while 0x20
    // is the upper bit of DtrControl and gives 2.
    const std::vector<Case> cases = {
        {0x0, fieldsWith([](DCB_fBitFields&) {})},
        {0x1, fieldsWith([](DCB_fBitFields& f) { f.Binary = -1; })},
        {0x2, fieldsWith([](DCB_fBitFields& f) { f.Parity = -1; })},
        {0x4, fieldsWith([](DCB_fBitFields& f) { f.OutxCtsFlow = -1; })},
        {0x8, fieldsWith([](DCB_fBitFields& f) { f.OutxDsrFlow = -1; })},
        {0x10, fieldsWith([](DCB_fBitFields& f) { f.DtrControl = 1; })},
        {0x20, fieldsWith([](DCB_fBitFields& f) { f.DtrControl = 2; })},
        {0x40, fieldsWith([](DCB_fBitFields& f) { f.DsrSensitivity = -1; })},
        {0x80, fieldsWith([](DCB_fBitFields& f) { f.TXContinueOnXoff = -1; })},
        {0x100, fieldsWith([](DCB_fBitFields& f) { f.OutX = -1; })},
        {0x200, fieldsWith([](DCB_fBitFields& f) { f.InX = -1; })},
        {0x400, fieldsWith([](DCB_fBitFields& f) { f.ErrorChar = -1; })},
        {0x800, fieldsWith([](DCB_fBitFields& f) { f.Null = -1; })},
        {0x3000, fieldsWith([](DCB_fBitFields& f) { f.RtsControl = 3; })},
        {0x4000, fieldsWith([](DCB_fBitFields& f) { f.AbortOnError = -1; })},
        {0x8000, fieldsWith([](DCB_fBitFields& f) { f.Dummy2 = 0x8000; })},
        {static_cast<std::int32_t>(0x80000000),
         fieldsWith([](DCB_fBitFields& f) { f.Dummy2 = static_cast<std::int32_t>(0x80000000); })},
        {0x00001011, fieldsWith([](DCB_fBitFields& f) {
             f.Binary = -1;
             f.DtrControl = 1;
             f.RtsControl = 1;
         })},
    };
    for (const Case& c : cases) {
        const DCB_fBitFields fields = portlynx::DecodeDCBFlags(c.word);
        // Comparing the whole struct also catches a bit that leaks into a second field.
        EXPECT_EQ(std::memcmp(&fields, &c.expected, sizeof fields), 0) << std::hex << c.word;
    }
}

TEST(DcbFlags, AllBitsSet) {
    const DCB_fBitFields fields = portlynx::DecodeDCBFlags(-1);
    for (std::int16_t flag : {fields.Binary, fields.Parity, fields.OutxCtsFlow, fields.OutxDsrFlow,
                              fields.DsrSensitivity, fields.TXContinueOnXoff, fields.OutX,
                              fields.InX, fields.ErrorChar, fields.Null, fields.AbortOnError})
        EXPECT_EQ(flag, -1);
    EXPECT_EQ(fields.DtrControl, 3);
    EXPECT_EQ(fields.RtsControl, 3);
    // Dummy2 is masked but not shifted: -1 without its low 15 bits is 0xFFFF8000.
    EXPECT_EQ(fields.Dummy2, static_cast<std::int32_t>(0xFFFF8000));
}

TEST(DcbFlags, BitRoutines) {
    EXPECT_TRUE(portlynx::IsBitSet(0x1011, 0x10));
    EXPECT_FALSE(portlynx::IsBitSet(0x1011, 0x20));
    EXPECT_EQ(portlynx::SetBits(0x1000, 0x11, true), 0x1011);
    EXPECT_EQ(portlynx::SetBits(0x1011, 0x11, false), 0x1000);
}

} // namespace
