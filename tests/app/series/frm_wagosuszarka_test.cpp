/*
 * Drives the window that plots a series in two charts: the rates above and their deviation below.
 * SetSerial shows the window, replays the items already present and stays attached, so later adds
 * are plotted at once. Attaching another series, unloading the window or destroying the series
 * ends that link, but points already plotted stay when a second series follows. Further tests
 * cover the scroll bars, the roll-up panels and a replay that fails.
 */
#include "app/series/frm_wagosuszarka.h"

#include "app/series/my_wykres.h"
#include "platform/core/runtime_error.h"
#include "platform/core/user_locale.h"
#include "platform/ui/check_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/roll_up.h"
#include "platform/ui/text_progress_bar.h"
#include "tests/support/grab_window.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class FrmWagosuszarkaTest : public ::testing::Test {
protected:
    void SetUp() override { rt::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { rt::resetUserLocale(); }
    // Items a minute apart, losing mass ever slower with a little noise.
    void fill(cSeria& seria, int count) {
        // Item 0 weighs 50 and item 1 about 47.97. Minutes carry into the hour, so item 75 would
        // be stamped 09:15:00.
        for (int i = 0; i < count; ++i)
            seria.PomiarAdd(50 - 3 * std::log1p(i) + 0.05 * std::sin(i * 1.7),
                            QStringLiteral("%1:%2:00")
                                .arg(8 + i / 60, 2, 10, QLatin1Char('0'))
                                .arg(i % 60, 2, 10, QLatin1Char('0')));
    }
    frmWagosuszarka view;
};

TEST_F(FrmWagosuszarkaTest, AnEmptySeriesShowsTheWindowAndPlotsNothing) {
    cSeria seria;
    view.SetSerial(seria);
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(view.Seria(), &seria);
    EXPECT_EQ(view.prsImport->Max(), 0);
    EXPECT_TRUE(view.prsImport->isHidden());
    // An empty chart already counts one element, so the counts in these tests are the plotted
    // points plus one.
    EXPECT_EQ(view.MyWykres1->ElementCount(), 1);
    EXPECT_EQ(view.MyWykres2->ElementCount(), 1);
}

TEST_F(FrmWagosuszarkaTest, TheFirstItemIsAPointAtOneZeroInBothChartsWithAFlatSelection) {
    cSeria seria;
    seria.PomiarAdd(12, "08:00:00");
    view.SetSerial(seria);
    for (const MyWykres* chart : {view.MyWykres1, view.MyWykres2}) {
        EXPECT_EQ(chart->Xmin(), 0);
        // The axis ends 1% beyond the number of items: 1.01 for one, 3.03 for three. The bounds
        // are compared as float literals because the double 1.01 differs from its float value.
        EXPECT_EQ(chart->Xmax(), 1.01F);
        EXPECT_EQ(chart->Ymax(), 1);
        EXPECT_EQ(chart->Tag(1), "1 / 0 / 0");
        EXPECT_EQ(chart->ElementCount(), 2);
    }
    EXPECT_EQ(view.MyWykres1->Ymin(), 0);
    EXPECT_EQ(view.MyWykres2->Ymin(), -0.0001F);
    const MyWykres& upper = *view.MyWykres1;
    EXPECT_TRUE(upper.SelectionVisible());
    EXPECT_EQ(upper.SelectionLine().y1(), upper.ToPixels(0, 0).y());
    // With average and deviation both 0 the band has no height and runs from x = 0 to the single
    // item.
    EXPECT_EQ(upper.SelectionBand(),
              QRectF(upper.ToPixels(0, 0), upper.ToPixels(1, 0)).normalized());
    EXPECT_FALSE(view.MyWykres2->SelectionVisible());
}

TEST_F(FrmWagosuszarkaTest, ItemsAddedLaterArePlottedAtOnceWithTheirRatesAndDeviations) {
    cSeria seria;
    seria.PomiarAdd(10, "12:00:00");
    view.SetSerial(seria);
    seria.PomiarAdd(9.5, "12:00:30");
    seria.PomiarAdd(9.25, "12:01:00");
    // The upper chart shows the rate -1/120 in float precision, the lower one the deviation
    // already cut to four decimals.
    EXPECT_EQ(view.MyWykres1->Tag(3), "3 / -0.008333334 / 0");
    EXPECT_EQ(view.MyWykres2->Tag(3), "3 / 0.0083 / 0");
    EXPECT_EQ(view.MyWykres1->Ymin(), -0.0167F);
    EXPECT_EQ(view.MyWykres1->Xmax(), 3.03F);
    // The line reaches the chart as a 32-bit floating-point value.
    const MyWykres& upper = *view.MyWykres1;
    // Comparing with the double -0.0083 would fail the exact test below. The band reaches half the
    // deviation to either side of the average, from 0 to the item count.
    const double axis = static_cast<float>(-0.0083);
    EXPECT_EQ(upper.SelectionBand(), QRectF(upper.ToPixels(0, axis + seria.RationsStdDev() / 2),
                                            upper.ToPixels(3, axis - seria.RationsStdDev() / 2)));
}

TEST_F(FrmWagosuszarkaTest, AttachingASecondSeriesAddsItsPointsToThoseAlreadyPlotted) {
    cSeria first;
    fill(first, 3);
    cSeria second;
    fill(second, 2);
    view.SetSerial(first);
    view.SetSerial(second);
    // Three points of the first series, two of the second and the one an empty chart counts.
    EXPECT_EQ(view.MyWykres1->ElementCount(), 6);
    // The window listens to the second series only, so this item must not appear.
    first.PomiarAdd(1, "09:00:00");
    EXPECT_EQ(view.MyWykres1->ElementCount(), 6);
}

TEST_F(FrmWagosuszarkaTest, PokazLinieJoinsTheUpperChartsPointsOnly) {
    cSeria seria;
    fill(seria, 5);
    view.SetSerial(seria);
    view.chkDrawLine->setValue(1);
    EXPECT_TRUE(view.MyWykres1->DrawLine());
    // Five points give five lines and not four, since the first line starts at the origin.
    EXPECT_EQ(view.MyWykres1->DrawnLines().size(), 5u);
    EXPECT_EQ(view.MyWykres1->DrawnLines().front().p1(), view.MyWykres1->ToPixels(0, 0));
    EXPECT_TRUE(view.MyWykres2->DrawnLines().empty());
    view.chkDrawLine->setValue(0);
    EXPECT_TRUE(view.MyWykres1->DrawnLines().empty());
}

TEST_F(FrmWagosuszarkaTest, Command1PlotsTheLastItemOnceMore) {
    // Clicked with no series attached, then with an empty one: neither may plot a point or fail.
    emit view.Command1->Click();
    cSeria seria;
    view.SetSerial(seria);
    emit view.Command1->Click();
    EXPECT_EQ(view.MyWykres1->ElementCount(), 1);
    fill(seria, 4);
    emit view.Command1->Click();
    for (const MyWykres* chart : {view.MyWykres1, view.MyWykres2}) {
        // Four items, the repeated last one and the element of an empty chart make six.
        EXPECT_EQ(chart->ElementCount(), 6);
        EXPECT_EQ(chart->Tag(5), chart->Tag(4));
    }
}

TEST_F(FrmWagosuszarkaTest, AClosedWindowOrAReleasedSeriesEndsTheAttachment) {
    cSeria kept;
    view.SetSerial(kept);
    // Unloading must detach the window from the series, otherwise the next add would still be
    // plotted.
    view.unload();
    kept.PomiarAdd(1, "08:00:00");
    EXPECT_EQ(view.MyWykres1->ElementCount(), 1);
    EXPECT_EQ(view.Seria(), nullptr);

    auto released = std::make_unique<cSeria>();
    fill(*released, 2);
    view.SetSerial(*released);
    // The series dies while attached, so the window has to forget it. The button and the scroll
    // bar below would otherwise reach a destroyed object.
    released.reset();
    EXPECT_EQ(view.Seria(), nullptr);
    emit view.Command1->Click();
    view.VyMax->setValue(100);
    // The two replayed points are still there and the click added none.
    EXPECT_EQ(view.MyWykres1->ElementCount(), 3);
}

TEST_F(FrmWagosuszarkaTest, AReplayThatFailsReachesTheCallerAndHidesTheBar) {
    cSeria seria;
    fill(seria, 2);
    // A chart already full fails the next point.
    for (int i = 0; i < 32766; ++i)
        view.MyWykres1->PointAdd(1, 1);
    EXPECT_THROW(view.SetSerial(seria), rt::RuntimeError);
    // The progress bar has to be hidden on the failing path too, before the error reaches the
    // caller.
    EXPECT_TRUE(view.prsImport->isHidden());
    // The loop left the count at 32767, and the replay moved it on by one; what was plotted before
    // is not removed.
    EXPECT_EQ(view.MyWykres1->ElementCount(), 32768);
}

TEST_F(FrmWagosuszarkaTest, TheScrollBarsNarrowTheUpperChartFromEitherEnd) {
    // Without a series there is no range to narrow, and the upper end becomes 0.
    view.VyMax->setValue(1000);
    EXPECT_EQ(view.MyWykres1->Ymax(), 0);
    cSeria seria;
    seria.PomiarAdd(10, "12:00:00");
    seria.PomiarAdd(9, "12:00:10");
    seria.PomiarAdd(10, "12:00:20");
    view.SetSerial(seria);
    // The rates are 0, -0.1 and 0.1. Each bar draws its own end towards zero: half way takes the
    // top from 0.1 to 0.05. The integer division gives 16383, slightly under half, hence the
    // tolerance.
    view.VyMax->setValue(32767 / 2);
    EXPECT_NEAR(view.MyWykres1->Ymax(), 0.05, 1e-5);
    EXPECT_FLOAT_EQ(view.MyWykres1->Ymin(), -0.1F);
    EXPECT_EQ(view.MyWykres1->Xmax(), 3.03F);
    // The lower bar at its end brings the bottom from -0.1 to 0.
    view.VyMin->setValue(32767);
    EXPECT_NEAR(view.MyWykres1->Ymin(), 0.0, 1e-5);
    seria.PomiarAdd(10, "12:00:30");
    // A new item sets the top back to the full 0.1, although the bar has not been moved.
    EXPECT_FLOAT_EQ(view.MyWykres1->Ymax(), 0.1F);
}

TEST_F(FrmWagosuszarkaTest, ASmallWindowIsEnlargedToItsMinimumSize) {
    view.Show();
    view.resize(ui::twipsToPixels(5000), ui::twipsToPixels(4000));
    EXPECT_GE(view.Width(), 7000);
    // The minimum is in twips and the window in whole pixels, so the size may exceed it by less
    // than one pixel.
    EXPECT_LT(view.Width(), 7000 + ui::kTwipsPerPixel);
    EXPECT_GE(view.Height(), 6000);
    EXPECT_LT(view.Height(), 6000 + ui::kTwipsPerPixel);
}

TEST_F(FrmWagosuszarkaTest, TheChartPanelFillsTheSpaceAboveTheSeriesPanelAsItRollsUp) {
    cSeria seria;
    fill(seria, 3);
    view.SetSerial(seria);
    // Kept to check that unrolling brings the panel back to exactly this place.
    const int expandedTop = view.pnlSeria->y();
    EXPECT_EQ(view.pnlWykres->y() + view.pnlWykres->height(), expandedTop);
    EXPECT_EQ(view.MyWykres2->width(), view.MyWykres1->width());
    EXPECT_EQ(view.MyWykres1->geometry(),
              QRect(1, 20, view.pnlWykres->width() - 3, view.pnlWykres->height() - 22));

    view.cmdZwijaczSeria->setChecked(true);
    EXPECT_TRUE(view.pnlSeria->Collapsed());
    EXPECT_GT(view.pnlSeria->y(), expandedTop);
    // The rolled-up panel stays at the bottom of its parent, so its top moves down and the chart
    // panel grows to meet it.
    EXPECT_EQ(view.pnlSeria->y() + view.pnlSeria->height(),
              view.pnlSeria->parentWidget()->height());
    EXPECT_EQ(view.pnlWykres->y() + view.pnlWykres->height(), view.pnlSeria->y());

    view.Zwijacz->setChecked(true);
    EXPECT_TRUE(view.pnlObliczenia->Collapsed());
    view.Zwijacz->setChecked(false);
    view.cmdZwijaczSeria->setChecked(false);
    EXPECT_EQ(view.pnlSeria->y(), expandedTop);
}

TEST_F(FrmWagosuszarkaTest, ASeriesOfAnHourIsDrawnForLookingAt) {
    cSeria seria;
    fill(seria, 60);
    view.SetSerial(seria);
    view.chkDrawLine->setValue(1);
    const test::TempFolder folder;
    // The variable selects a folder where the picture can be looked at; without it the picture
    // goes to the test's temporary folder.
    const QString grabs = qEnvironmentVariable("POMIAR_GRAB_FOLDER", folder.path());
    // Only the saving and the number of points are checked, not how the picture looks.
    EXPECT_TRUE(test::grabToPng(&view, QDir(grabs).filePath("wagosuszarka_hour.png")));
    EXPECT_EQ(view.MyWykres1->ElementCount(), 61);
}

} // namespace
