/*
 * Checks that Click runs once per real change of the value: setting 1, 1, 0 and then clicking with
 * the mouse records 1, 0, 1.
 */
#include "platform/ui/check_box.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(CheckBox, ClickRunsWhenTheValueChangesByCodeOrByTheUserButNotForTheSameValue) {
    ui::CheckBox box;
    box.setCaption("&Biezaca statystyka");
    std::vector<int> seen;
    QObject::connect(&box, &ui::CheckBox::Click, [&] { seen.push_back(box.Value()); });
    box.setValue(1);
    box.setValue(1);
    box.setValue(0);
    box.resize(200, 20);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_EQ(seen, std::vector<int>({1, 0, 1}));
}

} // namespace
