// Drawing the chart from the settings and the chart's rows: the last weighings with their limit
// lines, all weighings bound to the rows, the value axis and the category labels.
#include "app/series/ustaw_wykres.h"

#include "app/series/chart_settings.h"
#include "app/series/wykres.h"
#include "platform/ui/chart.h"
#include "tests/app/series/chart_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace ChartSettings;

// Draws onto the chart of a window that is built but not shown. A test prepares the rows and
// settings in the fixture, calls draw(), and may change them and draw again.
class UstawWykresTest : public ::testing::Test {
protected:
    // Selects the mode that shows the last weighings. The chart's rows are made at the end, from
    // the settings stored just before, so setting them afterwards would not reach the rows.
    void lastMode(const QString& count, const QString& max = "12,5", const QString& min = "9") {
        fixture.setChart(kLiczba, "1");
        fixture.setChart(kLiczbaPom, count);
        fixture.setChart(kMax, max);
        fixture.setChart(kMin, min);
        fixture.chartRowsFromSettings();
    }
    void draw() { Module1::UstawWykres(fixture.state, fixture.data, wykres); }
    ui::Chart& chart() { return *wykres.MSChart1; }
    QStringList labels() {
        QStringList all;
        for (int r = 0; r < chart().rowCount(); ++r)
            all << chart().rowLabel(r);
        return all;
    }

    // Declared before the window, which is built from the fixture's state and data and has to be
    // destroyed first.
    test::ChartFixture fixture;
    Wykres wykres{fixture.state, fixture.data};
};

TEST_F(UstawWykresTest, LastWeighingsRunEarliestToLatestWithFlatLimitLines) {
    fixture.addWeighings(12);
    lastMode("10");
    draw();
    ASSERT_EQ(chart().rowCount(), 10);
    ASSERT_EQ(chart().seriesCount(), 3);
    // With 12 weighings and a count of 10 the first two drop out. Labels in this mode end in a
    // blank, unlike those of all weighings.
    EXPECT_EQ(labels(), QStringList({"3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "9 ", "10 ", "11 ", "12 "}));
    for (int r = 0; r < 10; ++r) {
        // Weighing n has the mass 10 + n / 10, so row 0 holds 10.3 and row 9 holds 11.2.
        EXPECT_DOUBLE_EQ(chart().value(r, 0), 10 + (r + 3) / 10.0) << r;
        EXPECT_EQ(chart().value(r, 1), 12.5) << "the upper limit, read with a decimal comma";
        EXPECT_EQ(chart().value(r, 2), 9);
    }
}

TEST_F(UstawWykresTest, ASeriesPastMidnightEndsWithItsLatestWeighings) {
    // The weighings fall at 23:58, 23:59, 00:01 and 00:02. Ordered by time of day alone, the last
    // three would be 4, 1 and 2.
    const QDateTime evening(QDate(2024, 1, 5), QTime(23, 58));
    fixture.addWeighing(1, evening);
    fixture.addWeighing(2, evening.addSecs(60), 60);
    fixture.addWeighing(3, evening.addSecs(180), 180);
    fixture.addWeighing(4, evening.addSecs(240), 240);
    lastMode("3");
    draw();
    EXPECT_EQ(labels(), QStringList({"2 ", "3 ", "4 "}));
}

TEST_F(UstawWykresTest, FewerRowsThanTheCountDrawWhatThereIs) {
    fixture.addWeighings(4);
    lastMode("25");
    draw();
    EXPECT_EQ(labels(), QStringList({"1 ", "2 ", "3 ", "4 "}));
    // A negative count must give an empty chart, not all four rows or those of the previous draw.
    lastMode("-3");
    draw();
    EXPECT_EQ(chart().rowCount(), 0);
}

TEST_F(UstawWykresTest, AllWeighingsFollowTheRowsInTableOrder) {
    fixture.addWeighings(3);
    // No mode is stored, which means all weighings: a single series without limit lines.
    draw();
    ASSERT_EQ(chart().seriesCount(), 1);
    EXPECT_EQ(labels(), QStringList({"1", "2", "3"}));
    fixture.addWeighings(1);
    EXPECT_EQ(chart().rowCount(), 4) << "bound to the rows, the chart follows a new weighing";
    // Masses start from 10.1 again in each addWeighings call, so the fourth row repeats the mass
    // of the first.
    EXPECT_DOUBLE_EQ(chart().value(3, 0), 10.1);
}

TEST_F(UstawWykresTest, TheValueAxisIsFixedOnlyWhenNotAutomatic) {
    fixture.addWeighings(3);
    fixture.setChart(kOYAuto, "0");
    fixture.setChart(kOYMin, "-1,5");
    fixture.setChart(kOYMax, "20");
    draw();
    EXPECT_FALSE(chart().ValueAutoScale());
    EXPECT_EQ(chart().shownMinimum(), -1.5);
    EXPECT_EQ(chart().shownMaximum(), 20);

    // The limits stay stored but must stop counting: the lower end has to leave -1.5 and the range
    // still take in 10.1 to 10.3.
    fixture.setChart(kOYAuto, "1");
    draw();
    EXPECT_TRUE(chart().ValueAutoScale());
    EXPECT_LE(chart().shownMinimum(), 10.1);
    EXPECT_GE(chart().shownMaximum(), 10.3);
    EXPECT_GT(chart().shownMinimum(), -1.5);
}

TEST_F(UstawWykresTest, TheValueAxisWritesTheDecimalsOfTheMassFormat) {
    fixture.addWeighings(3);
    // The zeros after the point give the decimals, so "#0.0000" means 4.
    for (const auto& [format, decimals] :
         {std::pair{"#0.0000", 4}, std::pair{"0.00000", 5}, std::pair{"#0.00", 2}}) {
        fixture.state.MasaFormat = QString::fromLatin1(format);
        draw();
        EXPECT_EQ(chart().ValueDecimals(), decimals) << format;
    }
}

// Without stored settings the axis is not automatic, yet it has no limits to be fixed to; the
// masses must still be in view.
TEST_F(UstawWykresTest, NothingStoredStillDrawsTheWeighings) {
    fixture.addWeighings(3);
    draw();
    EXPECT_FALSE(chart().ValueAutoScale());
    EXPECT_LE(chart().shownMinimum(), 10.1);
    EXPECT_GE(chart().shownMaximum(), 10.3);
}

TEST_F(UstawWykresTest, CategoryLabelsStandEveryFifthOfTheRows) {
    struct Case {
        int rows;
        int divisions;
        int labels;
    };
    // The step matches a fifth of the rows, rounded to the nearest whole number and at least 1: 7
    // rows give 1.4, so 1, and 8 give 1.6, so 2. Labels then stand at every step, 12 rows by 2
    // making 6.
    const Case cases[] = {{2, 1, 2}, {3, 1, 3}, {7, 1, 7}, {8, 2, 4}, {10, 2, 5}, {12, 2, 6},
                          {100, 20, 5}};
    int added = 0;
    for (const Case& c : cases) {
        // Adds only the difference, 4 when going from 3 rows to 7, so the cases must be listed in
        // rising order of rows.
        fixture.addWeighings(c.rows - added);
        added = c.rows;
        draw();
        EXPECT_EQ(chart().DivisionsPerLabel(), c.divisions) << c.rows;
        EXPECT_EQ(chart().DivisionsPerTick(), c.divisions) << c.rows;
        EXPECT_EQ(chart().shownLabels().size(), c.labels) << c.rows;
        EXPECT_EQ(chart().tickStyle(), ui::TickStyle::None);
    }
}

} // namespace
