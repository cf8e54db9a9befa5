// The scroll bar: Change when the value changes and at the end of a drag, Scroll during it.
#include "platform/ui/scroll_bar.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(ScrollBar, ChangeFollowsEachNewValueAndScrollTheDraggedThumb) {
    ui::ScrollBar bar;
    bar.setMax(1000);
    QSignalSpy changes(&bar, &ui::ScrollBar::Change);
    QSignalSpy scrolls(&bar, &ui::ScrollBar::Scroll);
    bar.setValue(300);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(bar.Value(), 300);

    bar.setSliderDown(true);
    bar.setSliderPosition(500);
    EXPECT_EQ(scrolls.size(), 1);
    EXPECT_EQ(changes.size(), 1);
    bar.setSliderDown(false);
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(bar.Value(), 500);
}

} // namespace
