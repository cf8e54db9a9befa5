// Conversions between variant types as hosts rely on them.
#include "platform/automation/automation.h"
#include "platform/automation/qt_variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using automation::Variant;

// One row of the table: the value to convert, the wanted type, the result code and the converted
// value. An invalid expected value means that the result code alone is checked.
struct Conversion {
    QVariant from;
    VARTYPE to;
    HRESULT result;
    QVariant expected;
};

TEST(VariantChangeType, ConvertsByTheAutomationRules) {
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. True becomes -1, as the
    // automation boolean has all its bits set. 40000 is above the 16-bit limit of 32767, and
    // 2147483648.0 is one above the 32-bit limit. NaN and infinity count as overflow, while
    // unreadable or empty text is a type mismatch.
    const Conversion cases[] = {
        {QStringLiteral("2"), VT_I4, S_OK, 2},
        {QStringLiteral(" 7 "), VT_I2, S_OK, QVariant::fromValue<short>(7)},
        {QStringLiteral("x"), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {QStringLiteral(""), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {2.5, VT_I4, S_OK, 2},
        {3.5, VT_I4, S_OK, 4},
        {40000, VT_I2, DISP_E_OVERFLOW, {}},
        {5e9, VT_I4, DISP_E_OVERFLOW, {}},
        {true, VT_I4, S_OK, -1},
        {true, VT_BSTR, S_OK, QStringLiteral("True")},
        {0, VT_BOOL, S_OK, false},
        {QStringLiteral("False"), VT_BOOL, S_OK, false},
        {7, VT_BOOL, S_OK, true},
        {42, VT_BSTR, S_OK, QStringLiteral("42")},
        {QVariant::fromValue<short>(3), VT_R8, S_OK, 3.0},
        {std::nan(""), VT_I2, DISP_E_OVERFLOW, {}},
        {std::nan(""), VT_I4, DISP_E_OVERFLOW, {}},
        {std::nan(""), VT_UI1, DISP_E_OVERFLOW, {}},
        {std::nan(""), VT_CY, DISP_E_OVERFLOW, {}},
        {std::numeric_limits<double>::infinity(), VT_I4, DISP_E_OVERFLOW, {}},
        {922337203685477.6, VT_CY, DISP_E_OVERFLOW, {}},
        {-922337203685477.6, VT_CY, S_OK, QVariant()},
        {2147483647.0, VT_I4, S_OK, 2147483647},
        {2147483648.0, VT_I4, DISP_E_OVERFLOW, {}},
    };
    for (const Conversion& c : cases) {
        Variant source(c.from);
        Variant target;
        EXPECT_EQ(VariantChangeType(target.get(), source.get(), 0, c.to), c.result)
            << c.from.toString().toStdString();
        if (c.result == S_OK && c.expected.isValid()) {
            // The type is compared as well as the value, since a QVariant comparison could accept
            // an equal number of another type.
            EXPECT_EQ(target.value().vt, c.to);
            EXPECT_EQ(automation::toQVariant(target.value()), c.expected)
                << c.from.toString().toStdString();
        }
    }
}

TEST(VariantChangeType, ReadsThroughByReferenceAndConvertsInPlace) {
    LONG number = 12;
    VARIANT byReference{};
    byReference.vt = VT_I4 | VT_BYREF;
    // The variant points at the local number and does not own it, so it needs no clearing.
    byReference.u.plVal = &number;
    Variant text;
    ASSERT_EQ(VariantChangeType(text.get(), &byReference, 0, VT_BSTR), S_OK);
    EXPECT_EQ(automation::toQString(text.value().u.bstrVal), QStringLiteral("12"));
    // Source and target are the same variant here. The text "12" has to be read before the
    // target's old content is released, or the conversion would read freed memory.
    ASSERT_EQ(VariantChangeType(text.get(), text.get(), 0, VT_I2), S_OK);
    EXPECT_EQ(text.value().u.iVal, 12);
}

TEST(VariantChangeType, AVariantThatRefersToItselfFailsInsteadOfHanging) {
    // Following the pointer of this variant leads back to itself, so a loop that dereferences
    // until it finds a value would never end.
    VARIANT loop{};
    loop.vt = VT_VARIANT | VT_BYREF;
    loop.u.pvarVal = &loop;
    Variant target;
    EXPECT_EQ(VariantChangeType(target.get(), &loop, 0, VT_I4), DISP_E_BADVARTYPE);

    // A cycle of two passes a check that compares a variant just with its own address, so the
    // depth of references has to be limited in some other way.
    VARIANT first{};
    VARIANT second{};
    first.vt = VT_VARIANT | VT_BYREF;
    first.u.pvarVal = &second;
    second.vt = VT_VARIANT | VT_BYREF;
    second.u.pvarVal = &first;
    EXPECT_EQ(VariantChangeType(target.get(), &first, 0, VT_I4), DISP_E_BADVARTYPE);

    // One level of reference to a variant holding a value stays readable.
    Variant held(7);
    VARIANT reference{};
    reference.vt = VT_VARIANT | VT_BYREF;
    reference.u.pvarVal = held.get();
    ASSERT_EQ(VariantChangeType(target.get(), &reference, 0, VT_I4), S_OK);
    EXPECT_EQ(target.value().u.lVal, 7);
}

TEST(VariantChangeType, RejectsNullAndUnknownTypes) {
    Variant value(1);
    EXPECT_EQ(VariantChangeType(nullptr, value.get(), 0, VT_I4), E_INVALIDARG);
    EXPECT_EQ(VariantChangeType(value.get(), nullptr, 0, VT_I4), E_INVALIDARG);
    // The value is valid here, so the error comes from the requested type code alone.
    EXPECT_EQ(VariantChangeType(value.get(), value.get(), 0, 99), DISP_E_BADVARTYPE);
    // The type promises a pointer to a number but the pointer is null; it has to be tested before
    // it is followed.
    VARIANT nullReference{};
    nullReference.vt = VT_I4 | VT_BYREF;
    EXPECT_EQ(VariantChangeType(value.get(), &nullReference, 0, VT_I4), DISP_E_BADVARTYPE);
}

TEST(VariantCopy, CopiesTextSoBothCanBeCleared) {
    Variant source(QStringLiteral("abc"));
    Variant copy;
    ASSERT_EQ(VariantCopy(copy.get(), source.get()), S_OK);
    // Equal pointers would mean one string with two owners, freed twice when both variants are
    // cleared.
    EXPECT_NE(copy.value().u.bstrVal, source.value().u.bstrVal);
    EXPECT_EQ(automation::toQVariant(copy.value()), QVariant(QStringLiteral("abc")));
}

} // namespace
