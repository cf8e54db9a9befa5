/*
 * Checks how a chart widget maps values to pixels and what remains of its drawing when scale,
 * size, locale or points change. SetScale takes the left, top, right and bottom values, and
 * ToPixels then gives places inside the plot area, with y growing downwards. The tests compare
 * point places, drawn lines and the selection with ToPixels or with fixed pixels. Element 0 exists
 * from the start, so the first added point has index 1.
 */
#include "app/series/my_wykres.h"

#include "platform/core/runtime_error.h"
#include "platform/core/user_locale.h"
#include "tests/support/runtime_error_number.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A chart of 440 by 240 pixels: a plot area of 400 by 200 at (20, 20).
class MyWykresTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        chart.resize(440, 240);
        // Qt holds back the resize event of a hidden widget until it is shown, so the size reaches
        // the layout here.
        chart.show();
    }
    void TearDown() override { rt::resetUserLocale(); }
    // Builds the expected chain: it starts at the pixel of the value (0, 0), and each line begins
    // where the one before ended.
    std::vector<QLineF> linesThrough(const std::vector<QPointF>& points) const {
        std::vector<QLineF> lines;
        QPointF from = chart.ToPixels(0, 0);
        for (const QPointF& point : points) {
            lines.emplace_back(from, chart.ToPixels(point.x(), point.y()));
            from = chart.ToPixels(point.x(), point.y());
        }
        return lines;
    }
    MyWykres chart;
};

using test::errorNumberOf;

TEST(MyWykresStart, ShowsTheDesignCaptionsUntilItsFirstResize) {
    MyWykres chart;
    EXPECT_EQ(chart.lblMin->text(), "Min=?");
    EXPECT_EQ(chart.lblMax->text(), "Max=?");
    EXPECT_EQ(chart.ElementCount(), 1);
    EXPECT_FALSE(chart.SelectionVisible());
}

TEST_F(MyWykresTest, AZeroScaleDrawsZeroToAHundredAcrossAndZeroToOneUpwards) {
    chart.SetScale(0, 0, 0, 0);
    EXPECT_EQ(chart.Xmax(), 100);
    EXPECT_EQ(chart.Ymax(), 1);
    EXPECT_EQ(chart.ToPixels(0, 1), QPointF(0, 0));
    EXPECT_EQ(chart.ToPixels(100, 0), QPointF(400, 200));
    EXPECT_EQ(chart.lblMin->text(), "Wartosc min. = 0");
    EXPECT_EQ(chart.lblMax->text(), "Wartosc max. = 1");
    EXPECT_EQ(chart.ZeroLine(), QLineF(0, 200, 400, 200));
}

TEST_F(MyWykresTest, ATopOfZeroBecomesOne) {
    chart.SetScale(0, 0, 10, -5);
    EXPECT_EQ(chart.Ymax(), 1);
    EXPECT_EQ(chart.lblMin->text(), "Wartosc min. = -5");
    EXPECT_EQ(chart.ToPixels(0, 1), QPointF(0, 0));
    EXPECT_EQ(chart.ToPixels(10, -5), QPointF(400, 200));
    // "0" is centred on the value 0 of the strip, a sixth of the way down.
    const QLabel* zero = chart.lbl0;
    EXPECT_NEAR(zero->y() + zero->height() / 2.0, 200.0 / 6, 1.0);
}

TEST_F(MyWykresTest, AScaleWithoutWidthKeepsTheDrawingButStoresTheFields) {
    chart.SetScale(0, 2, 10, -2);
    chart.PointAdd(5, 1);
    // Left and right are both 5, which leaves no width to divide by. Xmin and Xmax take the new
    // values, yet the mapping stays at 0 to 10 by 2 to -2, so the point (5, 1) remains at 5 / 10 *
    // 400 = 200 and (2 - 1) / 4 * 200 = 50.
    chart.SetScale(5, 3, 5, 0);
    EXPECT_EQ(chart.Xmin(), 5);
    EXPECT_EQ(chart.Xmax(), 5);
    EXPECT_EQ(chart.ToPixels(10, -2), QPointF(400, 200));
    EXPECT_EQ(chart.lblMax->text(), "Wartosc max. = 2");
    EXPECT_EQ(chart.PointPlace(1), QPointF(200, 50));
}

TEST_F(MyWykresTest, PointsAreKeptAsTagTextsAndPlacedAtTheirTopLeftCorner) {
    chart.SetScale(0, 1, 10, -1);
    chart.PointAdd(2.5F, -1);
    chart.PointAdd(1.0F / 3, 0.5F, 255);
    EXPECT_EQ(chart.Tag(1), "2.5 / -1 / 0");
    EXPECT_EQ(chart.Tag(2), "0.3333333 / 0.5 / 255");
    EXPECT_EQ(chart.PointPlace(1), QPointF(100, 200));
    // The next tag is written with a decimal comma; after Refresh its point must still lie at 0.5.
    rt::setUserLocale(QLocale(QLocale::Polish, QLocale::Poland));
    chart.PointAdd(3, 0.5F, 255);
    EXPECT_EQ(chart.Tag(3), "3 / 0,5 / 255");
    chart.Refresh();
    EXPECT_EQ(chart.PointPlace(3), chart.ToPixels(3, 0.5));
}

TEST_F(MyWykresTest, LinesJoinThePointsInIndexOrderFromTheOrigin) {
    chart.SetScale(0, 1, 10, -1);
    chart.setDrawLine(true);
    chart.PointAdd(5, 0.5F);
    EXPECT_EQ(chart.DrawnLines(), linesThrough({{5, 0.5}}));
    chart.PointAdd(7, -0.5F);
    chart.setDrawLine(false);
    EXPECT_TRUE(chart.DrawnLines().empty());
    chart.PointAdd(2, 0);
    chart.setDrawLine(true);
    EXPECT_EQ(chart.DrawnLines(), linesThrough({{5, 0.5}, {7, -0.5}, {2, 0}}));
}

TEST_F(MyWykresTest, ARemovedPointLeavesItsLinesUntilTheNextRefreshJoinsItsNeighbours) {
    chart.SetScale(0, 1, 10, -1);
    chart.setDrawLine(true);
    for (int i = 1; i <= 3; ++i)
        chart.PointAdd(static_cast<float>(i), 0.25F * static_cast<float>(i));
    chart.PointRemove(2);
    EXPECT_EQ(chart.DrawnLines().size(), 3u);
    EXPECT_FALSE(chart.HasElement(2));
    chart.Refresh();
    EXPECT_EQ(chart.DrawnLines(), linesThrough({{1, 0.25}, {3, 0.75}}));
    chart.PointRemove(0);
    EXPECT_TRUE(chart.HasElement(0));
    EXPECT_EQ(errorNumberOf([&] { chart.PointRemove(2); }), 340);
    EXPECT_EQ(errorNumberOf([&] { chart.PointRemove(-1); }), 340);
    // The new point takes the index after the highest one; the gap left at 2 is not filled.
    chart.PointAdd(4, 1);
    EXPECT_EQ(chart.Tag(4), "4 / 1 / 0");
    EXPECT_EQ(chart.Tag(3), "3 / 0.75 / 0");
}

TEST_F(MyWykresTest, ClearRemovesThePointsButLeavesTheLinesAndTheLastPlace) {
    chart.SetScale(0, 1, 10, -1);
    chart.setDrawLine(true);
    chart.PointAdd(4, 0.5F);
    chart.Clear();
    EXPECT_EQ(chart.ElementCount(), 1);
    EXPECT_EQ(chart.DrawnLines().size(), 1u);
    // Numbering restarts at 1, but the new line starts from the last place before Clear, (4, 0.5),
    // and not from the origin.
    chart.PointAdd(6, -0.5F);
    EXPECT_EQ(chart.Tag(1), "6 / -0.5 / 0");
    EXPECT_EQ(chart.DrawnLines().back(), QLineF(chart.ToPixels(4, 0.5), chart.ToPixels(6, -0.5)));
}

TEST_F(MyWykresTest, TheSelectionIsALineAndABandThatARefreshLeavesInPlace) {
    chart.SetScale(0, 1, 10, -1);
    // The line lies at (1 - 0.5) / 2 * 200 = 50. The band is 0.2 high in all, from 0.6 down to
    // 0.4, hence 40 to 60, and spans 0 to 5 across, hence 0 to 200.
    chart.Selection(0.5, 0.2, 0, 5);
    EXPECT_TRUE(chart.SelectionVisible());
    EXPECT_EQ(chart.SelectionLine(), QLineF(0, 50, 400, 50));
    EXPECT_EQ(chart.SelectionBand(), QRectF(QPointF(0, 40), QPointF(200, 60)));
    // On the new scale 0.5 would lie at (2 - 0.5) / 4 * 200 = 75, so 50 shows that the selection
    // keeps its pixels.
    chart.SetScale(0, 2, 10, -2);
    EXPECT_EQ(chart.SelectionLine(), QLineF(0, 50, 400, 50));
    EXPECT_EQ(errorNumberOf([&] { chart.Selection(0, 1, 5, 4); }), rt::kInvalidPropertyValue);
}

TEST_F(MyWykresTest, AResizeKeepsTwentyPixelMarginsAndRedraws) {
    chart.SetScale(0, 1, 10, -1);
    chart.PointAdd(10, -1);
    chart.resize(300, 200);
    EXPECT_EQ(chart.P->geometry(), QRect(20, 20, 260, 160));
    EXPECT_EQ(chart.lblMin->y(), 181);
    EXPECT_EQ(chart.picLeft->geometry(), QRect(0, 20, 20, 160));
    EXPECT_EQ(chart.PointPlace(1), QPointF(260, 160));
    // The two margins need 40 pixels and there are 30, so the plot size stops at 0 instead of
    // going to -10.
    chart.resize(30, 30);
    EXPECT_EQ(chart.P->size(), QSize(0, 0));
}

TEST_F(MyWykresTest, TheChartHoldsAtMost32767Points) {
    for (int i = 1; i <= 32767; ++i)
        chart.PointAdd(static_cast<float>(i), 0);
    EXPECT_EQ(errorNumberOf([&] { chart.PointAdd(1, 1); }), rt::kOverflow);
    // Element 0 counts too, so 32767 points make 32768 elements, and the refused point adds none.
    EXPECT_EQ(chart.ElementCount(), 32768);
}

} // namespace
