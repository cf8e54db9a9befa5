// Interface identifiers and the text form of GUIDs.
#include "platform/automation/automation.h"

#include <cstdio>
#include <cstring>

const IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
// From here to IID_IPropertyBag these are the standard COM identifiers. Both sides of a call
// compare them by value, so no digit may change.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IRecordInfo = {0x0000002F, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IEnumVARIANT = {0x00020404, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IConnectionPointContainer = {
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IConnectionPoint = {
    0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IPersistPropertyBag = {
    0x37D84F60, 0x42CB, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
const IID IID_IPropertyBag = {
    0x55272A00, 0x42CB, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
// This runtime's own interface for reading a server's type library tables.
const IID IID_ITypeLibrary = {
    0x6B1C2E40, 0x9A3D, 0x4F7E, {0x8C, 0x21, 0x5D, 0x0E, 0x7A, 0x9B, 0x3F, 0x12}};

namespace {

// Counts 32 hex digits, four hyphens and two braces, without the terminating null.
constexpr int kGuidTextLength = 38;

// Returns the digit's value from 0 to 15, or -1 for any other character.
int hexDigit(OLECHAR c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Reads `digits` hex digits at text[pos]; false when one is not a hex digit.
bool readHex(const OLECHAR* text, int pos, int digits, unsigned long long& value) {
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const int d = hexDigit(text[pos + i]);
        if (d < 0)
            return false;
        // Each digit shifts the earlier ones up by four bits: "1F" gives 1, then 1 * 16 + 15 = 31.
        value = value * 16 + static_cast<unsigned>(d);
    }
    return true;
}

} // namespace

// Accepts only the braced form with hyphens, in either letter case. The result is written after
// the whole text has parsed, so a failure leaves clsid unchanged.
HRESULT CLSIDFromString(const OLECHAR* text, CLSID* clsid) {
    if (text == nullptr || clsid == nullptr)
        return E_INVALIDARG;
    // Proves that the text has at least 38 characters before fixed offsets are read; a shorter one
    // stops at its null.
    for (int i = 0; i < kGuidTextLength; ++i)
        if (text[i] == 0)
            return CO_E_CLASSSTRING;
    // The null at index 38 rules out trailing characters.
    if (text[kGuidTextLength] != 0 || text[0] != u'{' || text[37] != u'}' || text[9] != u'-' ||
        text[14] != u'-' || text[19] != u'-' || text[24] != u'-')
        return CO_E_CLASSSTRING;
    unsigned long long v = 0;
    GUID g{};
    if (!readHex(text, 1, 8, v))
        return CO_E_CLASSSTRING;
    g.Data1 = static_cast<uint32_t>(v);
    if (!readHex(text, 10, 4, v))
        return CO_E_CLASSSTRING;
    g.Data2 = static_cast<uint16_t>(v);
    if (!readHex(text, 15, 4, v))
        return CO_E_CLASSSTRING;
    g.Data3 = static_cast<uint16_t>(v);
    // Offsets of the last eight bytes, two digits each; the jump from 22 to 25 steps over the
    // hyphen at 24.
    static constexpr int kBytePositions[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!readHex(text, kBytePositions[i], 2, v))
            return CO_E_CLASSSTRING;
        g.Data4[i] = static_cast<uint8_t>(v);
    }
    *clsid = g;
    return S_OK;
}

// Returns the characters written including the null, which is 39, or 0 when an argument is null or
// the buffer is too small.
int StringFromGUID2(REFGUID guid, OLECHAR* text, int capacity) {
    if (guid == nullptr || text == nullptr || capacity < kGuidTextLength + 1)
        return 0;
    char buffer[kGuidTextLength + 1];
    // Fields are padded with zeros to a fixed width, so a Data1 of 0x2F prints as 0000002F and the
    // length is constant.
    std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  guid->Data1, guid->Data2, guid->Data3, guid->Data4[0], guid->Data4[1],
                  guid->Data4[2], guid->Data4[3], guid->Data4[4], guid->Data4[5], guid->Data4[6],
                  guid->Data4[7]);
    // The bound is inclusive so that the terminating null is copied too.
    for (int i = 0; i <= kGuidTextLength; ++i)
        text[i] = static_cast<OLECHAR>(buffer[i]);
    return kGuidTextLength + 1;
}
