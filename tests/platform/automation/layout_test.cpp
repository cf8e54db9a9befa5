// The binary layout hosts written from the automation standard's public description expect.
#include "platform/automation/automation.h"
#include "platform/automation/qt_variant.h"

#include <gtest/gtest.h>

#include <cstring>

#include <cstddef>

// These asserts run at compile time, so a field that changes width or packing stops the build.
// Data2 at 4 leaves 32 bits for Data1, and Data4 at 8 leaves 16 bits each for Data2 and Data3.
static_assert(sizeof(GUID) == 16 && offsetof(GUID, Data2) == 4 && offsetof(GUID, Data4) == 8);
// The union starts at 8 and fills the last 16 bytes, enough for two 64-bit pointers.
static_assert(sizeof(VARIANT) == 24 && offsetof(VARIANT, u) == 8);
static_assert(sizeof(DISPPARAMS) == 24 && offsetof(DISPPARAMS, cArgs) == 16 &&
              offsetof(DISPPARAMS, cNamedArgs) == 20);
// Each string pointer takes 8 bytes, so the two shown at 8 and 16 leave 24 for one more before
// dwHelpContext at 32.
static_assert(offsetof(EXCEPINFO, bstrSource) == 8 && offsetof(EXCEPINFO, bstrDescription) == 16 &&
              offsetof(EXCEPINFO, dwHelpContext) == 32 && offsetof(EXCEPINFO, scode) == 56);
// On 64-bit Linux a plain long has 8 bytes and wchar_t has 4, so neither could stand behind LONG
// or OLECHAR.
static_assert(sizeof(HRESULT) == 4 && sizeof(LONG) == 4 && sizeof(ULONG) == 4 &&
              sizeof(DISPID) == 4 && sizeof(LCID) == 4 && sizeof(OLECHAR) == 2);

namespace {

TEST(Layout, StandardInterfaceIdentifiersHaveTheirTextForms) {
    const struct {
        const IID* iid;
        const char* text;
    } cases[] = {
        {&IID_IUnknown, "{00000000-0000-0000-C000-000000000046}"},
        {&IID_IDispatch, "{00020400-0000-0000-C000-000000000046}"},
        {&IID_IClassFactory, "{00000001-0000-0000-C000-000000000046}"},
        {&IID_IConnectionPointContainer, "{B196B284-BAB4-101A-B69C-00AA00341D07}"},
        {&IID_IConnectionPoint, "{B196B286-BAB4-101A-B69C-00AA00341D07}"},
        {&IID_IEnumVARIANT, "{00020404-0000-0000-C000-000000000046}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(automation::guidText(*c.iid), QLatin1String(c.text));
}

TEST(Layout, GuidTextRoundTripsAndRejectsMalformedText) {
    GUID guid{};
    ASSERT_TRUE(
        automation::guidFromText(QStringLiteral("{24aed924-11A8-439D-8240-52A8B7C4384B}"), guid));
    EXPECT_EQ(automation::guidText(guid), QStringLiteral("{24AED924-11A8-439D-8240-52A8B7C4384B}"));
    // In turn: empty text, no braces, a trailing character, a wrong separator and a digit that is
    // not hexadecimal.
    for (const char* bad :
         {"", "24AED924-11A8-439D-8240-52A8B7C4384B", "{24AED924-11A8-439D-8240-52A8B7C4384B}x",
          "{24AED924+11A8-439D-8240-52A8B7C4384B}", "{24AED92G-11A8-439D-8240-52A8B7C4384B}"})
        EXPECT_FALSE(automation::guidFromText(QLatin1String(bad), guid)) << bad;
    // The text form needs 38 characters and a terminator, so ten places are too few and the call
    // returns 0.
    OLECHAR small[10];
    EXPECT_EQ(StringFromGUID2(&guid, small, 10), 0);
}

TEST(Layout, BstrCarriesItsByteLengthBeforeTheText) {
    // The embedded null shows that the length comes from the stored prefix and not from a search
    // for a terminator: 4 characters of 2 bytes give 8.
    const OLECHAR text[] = u"ab\0c";
    BSTR value = SysAllocStringLen(text, 4);
    uint32_t byteLength = 0;
    std::memcpy(&byteLength, reinterpret_cast<char*>(value) - 4, 4);
    EXPECT_EQ(byteLength, 8u);
    EXPECT_EQ(SysStringLen(value), 4u);
    // A terminator follows the counted text and is not part of the length.
    EXPECT_EQ(value[4], 0);
    SysFreeString(value);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
}

} // namespace
