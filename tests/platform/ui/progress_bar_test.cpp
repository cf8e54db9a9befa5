// The progress bar: its range and value within it, and the bar drawn for the value, however
// many values a loop sets on the way.
#include "platform/ui/progress_bar.h"

#include "platform/core/runtime_error.h"
#include "tests/support/runtime_error_number.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Both grabs are brought to one pixel format, because QImage's == also compares formats.
QImage picture(ui::ProgressBar& bar) {
    return bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(ProgressBar, ARangeOrValueOutsideTheRangeFailsWithInvalidPropertyValue) {
    ui::ProgressBar bar;
    bar.setMax(10);
    bar.setValue(4);
    // A refused value or range raises an error. The maximum has to lie above the minimum, so with
    // 10 as the maximum a minimum of 10 fails as well.
    EXPECT_EQ(test::errorNumberOf([&] { bar.setValue(11); }), rt::kInvalidPropertyValue);
    EXPECT_EQ(test::errorNumberOf([&] { bar.setValue(-1); }), rt::kInvalidPropertyValue);
    EXPECT_EQ(test::errorNumberOf([&] { bar.setMax(0); }), rt::kInvalidPropertyValue);
    EXPECT_EQ(test::errorNumberOf([&] { bar.setMin(10); }), rt::kInvalidPropertyValue);
    // None of the four refused calls has touched the value set before them.
    EXPECT_EQ(bar.Value(), 4);
}

TEST(ProgressBar, EveryValueALoopSetsIsTheValueAndTheBarShowsTheLastOne) {
    ui::ProgressBar walked;
    walked.resize(265, 17);
    walked.setMax(9999);
    for (int i = 0; i <= 9999; ++i) {
        walked.setValue(i);
        ASSERT_EQ(walked.Value(), i);
    }
    ui::ProgressBar set;
    set.resize(265, 17);
    set.setMax(9999);
    set.setValue(9999);
    // One bar went through 10000 values, the other took 9999 at once; equal pictures mean the
    // steps leave no trace.
    EXPECT_TRUE(picture(walked) == picture(set));

    // Widening the range keeps the value: 9999 stays 9999.
    walked.setMax(20000);
    EXPECT_EQ(walked.Value(), 9999);
    walked.setValue(0);
    set.setMax(20000);
    set.setValue(0);
    EXPECT_TRUE(picture(walked) == picture(set));
}

} // namespace
