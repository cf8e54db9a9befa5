// Records travel in variants identified by their record GUID.
#include "platform/automation/record.h"

#include "platform/automation/qt_variant.h"

#include <gtest/gtest.h>

namespace {

constexpr GUID kSimpleInfo = {
    0x080303CC, 0x78D4, 0x4820, {0xAA, 0x2A, 0xB3, 0xD4, 0x42, 0x51, 0xD8, 0x44}};

TEST(Record, AVariantCarriesACopyOfTheRecordAndItsIdentifier) {
    const unsigned char bytes[6] = {3, 0, 0xFF, 0xFF, 0, 0};
    VARIANT value = automation::recordVariant(kSimpleInfo, QStringLiteral("SimpleInfo"), bytes, 6);
    EXPECT_EQ(value.vt, VT_RECORD);
    BSTR name = nullptr;
    ASSERT_EQ(value.u.brecVal.pRecInfo->GetName(&name), S_OK);
    EXPECT_EQ(automation::toQString(name), QStringLiteral("SimpleInfo"));
    SysFreeString(name);

    VARIANT copy{};
    ASSERT_EQ(VariantCopy(&copy, &value), S_OK);
    ASSERT_EQ(VariantClear(&value), S_OK);
    GUID id{};
    QByteArray data;
    ASSERT_TRUE(automation::readRecord(copy, id, data));
    EXPECT_EQ(automation::guidText(id), QStringLiteral("{080303CC-78D4-4820-AA2A-B3D44251D844}"));
    EXPECT_EQ(data, QByteArray(reinterpret_cast<const char*>(bytes), 6));
    VARIANT byReference{};
    byReference.vt = VT_VARIANT | VT_BYREF;
    byReference.u.pvarVal = &copy;
    EXPECT_TRUE(automation::readRecord(byReference, id, data));
    VariantClear(&copy);
}

TEST(Record, OtherVariantsHoldNoRecord) {
    automation::Variant number(1);
    GUID id{};
    QByteArray data;
    EXPECT_FALSE(automation::readRecord(number.value(), id, data));
}

} // namespace
