// The chart component: data as a table or bound to a model, the value axis, the category labels
// and the mouse-down event.
#include "platform/ui/chart.h"

#include "platform/ui/key_codes.h"
#include "tests/support/grab_window.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::vector<QVariantList> table(int rows) {
    std::vector<QVariantList> data;
    for (int r = 0; r < rows; ++r)
        data.push_back({QStringLiteral("%1 ").arg(r + 1), 10.0 + r, 20.0, 5.0});
    return data;
}

TEST(Chart, ATableGivesRowLabelsAndOneSeriesPerFurtherColumn) {
    ui::Chart chart;
    chart.setChartData(table(4));
    ASSERT_EQ(chart.rowCount(), 4);
    ASSERT_EQ(chart.seriesCount(), 3);
    EXPECT_EQ(chart.rowLabel(3), "4 ");
    EXPECT_EQ(chart.value(3, 0), 13.0);
    EXPECT_EQ(chart.value(0, 1), 20.0);
    EXPECT_EQ(chart.value(2, 2), 5.0);
    chart.setChartData({});
    EXPECT_EQ(chart.rowCount(), 0);
    EXPECT_EQ(chart.seriesCount(), 0);
}

TEST(Chart, ABoundModelIsFollowedAsRowsComeAndGoUntilATableReplacesIt) {
    QStandardItemModel model(0, 2);
    ui::Chart chart;
    chart.setDataSource(&model);
    EXPECT_EQ(chart.rowCount(), 0);
    model.appendRow({new QStandardItem("1"), new QStandardItem("12.5")});
    model.appendRow({new QStandardItem("2"), new QStandardItem("13")});
    ASSERT_EQ(chart.rowCount(), 2);
    EXPECT_EQ(chart.seriesCount(), 1);
    EXPECT_EQ(chart.value(0, 0), 12.5);
    model.item(1, 1)->setText("14");
    EXPECT_EQ(chart.value(1, 0), 14);
    model.removeRow(0);
    EXPECT_EQ(chart.rowCount(), 1);

    chart.setChartData(table(2));
    model.appendRow({new QStandardItem("3"), new QStandardItem("1")});
    EXPECT_EQ(chart.rowCount(), 2);
}

TEST(Chart, AFixedValueAxisNeedsARangeElseItScalesItself) {
    ui::Chart chart;
    chart.setChartData(table(3));
    chart.setValueAutoScale(false);
    chart.setMajorDivision(10);
    chart.setValueMinimum(-1.5);
    chart.setValueMaximum(30);
    EXPECT_EQ(chart.shownMinimum(), -1.5);
    EXPECT_EQ(chart.shownMaximum(), 30);
    // Minimum and maximum equal (nothing stored gives 0 and 0): the values decide.
    chart.setValueMinimum(0);
    chart.setValueMaximum(0);
    EXPECT_LE(chart.shownMinimum(), 5);
    EXPECT_GE(chart.shownMaximum(), 20);
    chart.setValueAutoScale(true);
    chart.setChartData({{"1", 7.0}});
    EXPECT_LT(chart.shownMinimum(), 7);
    EXPECT_GT(chart.shownMaximum(), 7);
}

TEST(Chart, EveryNthRowIsLabelledAndNoneIsLeftUnlabelledForZero) {
    ui::Chart chart;
    chart.setChartData(table(10));
    chart.setDivisionsPerLabel(2);
    EXPECT_EQ(chart.shownLabels(), QStringList({"1 ", "3 ", "5 ", "7 ", "9 "}));
    chart.setDivisionsPerLabel(0);
    EXPECT_EQ(chart.shownLabels().size(), 10);
}

TEST(Chart, MouseDownTellsTheButton) {
    ui::Chart chart;
    chart.resize(300, 200);
    chart.show();
    QSignalSpy downs(&chart, &ui::Chart::MouseDown);
    QTest::mouseClick(chart.viewport(), Qt::RightButton, {}, QPoint(20, 10));
    QTest::mouseClick(chart.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 10));
    ASSERT_EQ(downs.size(), 2);
    EXPECT_EQ(downs[0][0].toInt(), ui::vbRightButton);
    EXPECT_EQ(downs[0][2].toDouble(), 300);
    EXPECT_EQ(downs[1][0].toInt(), ui::vbLeftButton);
    EXPECT_EQ(downs[1][1].toInt(), 1);
}

TEST(Chart, TheValuesAndTheLimitLinesAreDrawnApart) {
    ui::Chart chart;
    chart.resize(600, 330);
    chart.setChartData(table(10));
    chart.setDivisionsPerLabel(2);
    const QImage image = chart.grab().toImage();
    test::grabToPng(&chart, QDir::temp().filePath("chart_limits.png"));
    // The value line is blue; the upper limit line red and the lower one green.
    int blue = 0, red = 0, green = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            blue += c.blue() - std::max(c.red(), c.green()) > 60;
            red += c.red() - std::max(c.green(), c.blue()) > 60;
            green += c.green() - std::max(c.red(), c.blue()) > 40;
        }
    EXPECT_GT(blue, 100);
    EXPECT_GT(red, 50);
    EXPECT_GT(green, 50);
}

} // namespace
