/*
 * Splits a packed 32-bit flag word into separate fields by masking. DecodeDCBFlags sends one-bit
 * fields through flag, which yields -1 or 0, and wider fields through fieldBits, which keeps them
 * as numbers; both rest on IsBitSet and SetBits.
 */
#include "controls/dcb_flags.h"

#include "platform/serial/comm_types.h"

namespace portlynx {

namespace {

std::int16_t flag(std::int32_t word, win32::DWORD mask) {
    return toBoolean(IsBitSet(word, static_cast<std::int32_t>(mask)));
}

// Clearing every bit outside the field's mask keeps only the field.
std::int32_t fieldBits(std::int32_t word, win32::DWORD mask) {
    return SetBits(word, ~static_cast<std::int32_t>(mask), false);
}

} // namespace

bool IsBitSet(std::int32_t value, std::int32_t mask) {
    return (value & mask) != 0;
}

std::int32_t SetBits(std::int32_t value, std::int32_t mask, bool state) {
    return state ? value | mask : value & ~mask;
}

DCB_fBitFields DecodeDCBFlags(std::int32_t word) {
    using namespace win32;
    DCB_fBitFields fields{};
    fields.Binary = flag(word, DCB_fBinary);
    fields.Parity = flag(word, DCB_fParity);
    fields.OutxCtsFlow = flag(word, DCB_fOutxCtsFlow);
    fields.OutxDsrFlow = flag(word, DCB_fOutxDsrFlow);
    // The field starts at bit 4, so dividing by 16 brings it down to a small number: word 0x1011
    // gives 0x10 / 16 = 1.
    fields.DtrControl = fieldBits(word, DCB_fDtrControl) / 16;
    fields.DsrSensitivity = flag(word, DCB_fDsrSensitivity);
    fields.TXContinueOnXoff = flag(word, DCB_fTXContinueOnXoff);
    fields.OutX = flag(word, DCB_fOutX);
    fields.InX = flag(word, DCB_fInX);
    fields.ErrorChar = flag(word, DCB_fErrorChar);
    fields.Null = flag(word, DCB_fNull);
    fields.RtsControl = fieldBits(word, DCB_fRtsControl) / 4096;
    fields.AbortOnError = flag(word, DCB_fAbortOnError);
    // Bits 15 to 31 stay in place, unshifted, so 0x8000 comes out as 32768.
    fields.Dummy2 = fieldBits(word, 0xFFFF8000);
    return fields;
}

} // namespace portlynx
