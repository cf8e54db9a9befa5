/*
 * Checks when a combo box raises Click while it is filled, chosen from and emptied, and which
 * indexes it takes: -1 means no choice, and one past the end throws.
 */
#include "platform/ui/combo_box.h"

#include "platform/core/runtime_error.h"

#include <gtest/gtest.h>

namespace {

TEST(ComboBox, ItemsCarryTheirDataAndClickRunsWhenTheChoiceChanges) {
    ui::ComboBox list;
    int clicks = 0;
    QObject::connect(&list, &ui::ComboBox::Click, [&] { ++clicks; });
    list.AddItem("---", 0);
    list.AddItem("TCP", 1);
    list.AddItem("RS-232", 2);
    // Counted from here, the two equal choices below must add exactly one click, whatever the
    // filling raised.
    const int afterFilling = clicks;
    list.setListIndex(2);
    list.setListIndex(2);
    EXPECT_EQ(clicks, afterFilling + 1);
    EXPECT_EQ(list.ItemData(list.ListIndex()), 2);
    EXPECT_EQ(list.Text(), "RS-232");
    list.setListIndex(-1);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_THROW(list.setListIndex(3), rt::RuntimeError);
    EXPECT_THROW(list.ItemData(-1), rt::RuntimeError);
}

TEST(ComboBox, FillingChoosesNothingAndEmptyingRaisesNoClick) {
    ui::ComboBox list;
    int clicks = 0;
    QObject::connect(&list, &ui::ComboBox::Click, [&] { ++clicks; });
    list.AddItem("1");
    list.AddItem("3");
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.Text(), "");
    list.setListIndex(1);
    list.AddItem("4");
    EXPECT_EQ(list.ListIndex(), 1);
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.ListIndex(), -1);
    // The one click comes from setListIndex(1); neither the later AddItem nor Clear adds another.
    EXPECT_EQ(clicks, 1);
}

} // namespace
