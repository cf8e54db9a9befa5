// Records travel in variants identified by their record GUID.
#include "platform/automation/record.h"

#include "platform/automation/qt_variant.h"

#include <gtest/gtest.h>

namespace {

constexpr GUID kSimpleInfo = {
    0x080303CC, 0x78D4, 0x4820, {0xAA, 0x2A, 0xB3, 0xD4, 0x42, 0x51, 0xD8, 0x44}};

TEST(Record, AVariantCarriesACopyOfTheRecordAndItsIdentifier) {
    const unsigned char bytes[6] = {3, 0, 0xFF, 0xFF, 0, 0};
    // The variant owns what it carries, so each one filled here has to be cleared.
    VARIANT value = automation::recordVariant(kSimpleInfo, QStringLiteral("SimpleInfo"), bytes, 6);
    EXPECT_EQ(value.vt, VT_RECORD);
    BSTR name = nullptr;
    ASSERT_EQ(value.u.brecVal.pRecInfo->GetName(&name), S_OK);
    EXPECT_EQ(automation::toQString(name), QStringLiteral("SimpleInfo"));
    SysFreeString(name);

    // The original is cleared before the copy is read, so the checks below pass only if the copy
    // keeps the record alive by itself.
    VARIANT copy{};
    ASSERT_EQ(VariantCopy(&copy, &value), S_OK);
    ASSERT_EQ(VariantClear(&value), S_OK);
    automation::Record record;
    ASSERT_TRUE(automation::readRecord(copy, record));
    EXPECT_EQ(automation::guidText(record.id),
              QStringLiteral("{080303CC-78D4-4820-AA2A-B3D44251D844}"));
    EXPECT_EQ(record.name, QStringLiteral("SimpleInfo"));
    // The bytes include zeros and 0xFF, so the length of 6 has to travel with them; treating them
    // as text would stop after the first byte.
    EXPECT_EQ(record.data, QByteArray(reinterpret_cast<const char*>(bytes), 6));
    // This variant borrows the address of copy and owns nothing. It must not outlive copy, and
    // clearing copy once at the end is enough.
    VARIANT byReference{};
    byReference.vt = VT_VARIANT | VT_BYREF;
    byReference.u.pvarVal = &copy;
    automation::Record throughReference;
    EXPECT_TRUE(automation::readRecord(byReference, throughReference));
    EXPECT_EQ(throughReference, record);
    // A host reads a returned record as a value of its own, and can hand it back.
    const QVariant held = automation::toQVariant(copy);
    ASSERT_TRUE(held.canConvert<automation::Record>());
    EXPECT_EQ(held.value<automation::Record>(), record);
    // The trip back starts from the QVariant alone, so identifier, name and bytes must all have
    // survived in it.
    automation::Variant again(held);
    automation::Record roundTrip;
    ASSERT_TRUE(automation::readRecord(again.value(), roundTrip));
    EXPECT_EQ(roundTrip, record);
    VariantClear(&copy);
}

TEST(Record, OtherVariantsHoldNoRecord) {
    // A plain number has no record to read, and readRecord reports that by returning false.
    automation::Variant number(1);
    automation::Record record;
    EXPECT_FALSE(automation::readRecord(number.value(), record));
}

} // namespace
