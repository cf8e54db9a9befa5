/*
 * Checks the conversion between twips and pixels, and the placing of a control by values in twips.
 */
#include "platform/ui/twips.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(Twips, FifteenTwipsMakeOnePixelAndHalfAPixelRoundsAwayFromZero) {
    struct Case {
        int twips;
        int pixels;
    };
    // With 15 twips to a pixel, 7 is below half and gives 0, 8 is above and gives 1.
    for (const Case& c : {Case{0, 0}, Case{15, 1}, Case{7, 0}, Case{8, 1}, Case{11910, 794},
                          Case{5670, 378}, Case{-8, -1}, Case{-7, 0}})
        EXPECT_EQ(ui::twipsToPixels(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(ui::pixelsToTwips(794), 11910);
}

TEST(Twips, MovePlacesAControlByItsDesignValues) {
    QWidget container;
    QWidget control(&container);
    // Left, top, width and height are each divided by 15: 7995 gives 533 and 2850 gives 190.
    ui::Move(&control, {7995, 495, 2850, 270});
    EXPECT_EQ(control.geometry(), QRect(533, 33, 190, 18));
}

} // namespace
