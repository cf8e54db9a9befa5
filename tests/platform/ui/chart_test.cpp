// The chart component: data as a table or bound to a model, the value axis, the category labels,
// what a redraw leaves on screen and the mouse-down event.
#include "platform/ui/chart.h"

#include "platform/core/user_locale.h"
#include "platform/ui/key_codes.h"
#include "tests/support/grab_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QGraphicsTextItem>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <map>

#include <gtest/gtest.h>

namespace {

// Each row is a label followed by three numbers, so the first column names the rows and the others
// become series. The first series climbs by one per row and the other two stay flat: row index 3
// is "4 ", 13, 20, 5. The label keeps a trailing blank.
std::vector<QVariantList> table(int rows) {
    std::vector<QVariantList> data;
    for (int r = 0; r < rows; ++r)
        data.push_back({QStringLiteral("%1 ").arg(r + 1), 10.0 + r, 20.0, 5.0});
    return data;
}

// The texts of the value axis, bottom to top: the labels left of the plot area (its title is
// empty).
QStringList valueAxisLabels(ui::Chart& chart) {
    // Pending events run first, so that the plot area and the label positions read below belong to
    // the current data.
    QCoreApplication::processEvents();
    const QRectF plot = chart.chart()->plotArea();
    // Scene y grows downwards, so the key is the negated height: the lowest label has the smallest
    // key and the map hands the labels out from bottom to top.
    std::map<double, QString> byHeight;
    for (QGraphicsItem* item : chart.scene()->items()) {
        const auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (text != nullptr && text->isVisible() && !text->toPlainText().isEmpty() &&
            text->sceneBoundingRect().right() <= plot.left())
            byHeight[-text->sceneBoundingRect().center().y()] = text->toPlainText();
    }
    QStringList labels;
    for (const auto& [height, label] : byHeight)
        labels << label;
    return labels;
}

// What a shown chart has on screen now, after its pending paints.
QImage onScreen(ui::Chart& chart) {
    // Handling one event can bring on more work, such as a layout that asks for a paint, so the
    // queue is run several times before the picture is taken.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    // The picture comes from the screen and not from the widget's own grab(), which would paint
    // afresh and so hide anything a partial repaint left behind. The fixed format lets two
    // pictures be compared pixel by pixel.
    return chart.screen()
        ->grabWindow(chart.winId(), 0, 0, chart.width(), chart.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

TEST(Chart, ATableGivesRowLabelsAndOneSeriesPerFurtherColumn) {
    ui::Chart chart;
    chart.setChartData(table(4));
    ASSERT_EQ(chart.rowCount(), 4);
    ASSERT_EQ(chart.seriesCount(), 3);
    EXPECT_EQ(chart.rowLabel(3), "4 ");
    // The second index counts series, not table columns, so series 0 is the column right after the
    // label: 10 + 3 = 13.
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
    // The model is bound while still empty, so the rows below can reach the chart only by its
    // following the model's changes.
    chart.setDataSource(&model);
    EXPECT_EQ(chart.rowCount(), 0);
    // The cells hold text, which the chart has to read as numbers.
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
    // The limits show exactly as given, although -1.5 is no multiple of the major division of 10.
    EXPECT_EQ(chart.shownMinimum(), -1.5);
    EXPECT_EQ(chart.shownMaximum(), 30);
    // Minimum and maximum equal (nothing stored gives 0 and 0): the values decide.
    chart.setValueMinimum(0);
    chart.setValueMaximum(0);
    // The three rows hold values from 5 to 20, so a scale taken from the values must enclose at
    // least that range.
    EXPECT_LE(chart.shownMinimum(), 5);
    EXPECT_GE(chart.shownMaximum(), 20);
    chart.setValueAutoScale(true);
    // A single value has no spread of its own, yet the axis must still open on both sides of it.
    chart.setChartData({{"1", 7.0}});
    EXPECT_LT(chart.shownMinimum(), 7);
    EXPECT_GT(chart.shownMaximum(), 7);
}

TEST(Chart, ValueLabelsCarryTheGivenDecimalsOnEveryTickWithTheLocalesSeparator) {
    struct Case {
        QLocale locale;
        int decimals;
        std::vector<double> masses;
        const char* label; // the pattern every label matches
    };
    // The patterns leave no room for a group separator: 1200 in German with two decimals must read
    // "1200,00", not "1.200,00".
    const Case cases[] = {
        {QLocale(QLocale::Polish, QLocale::Poland), 4, {100, 100.002, 100.004}, R"(^\d+,\d{4}$)"},
        {QLocale(QLocale::English, QLocale::UnitedStates),
         4,
         {100, 100.002, 100.004},
         R"(^\d+\.\d{4}$)"},
        {QLocale(QLocale::German, QLocale::Germany), 2, {1200, 1300, 1500}, R"(^\d{4},\d{2}$)"},
        // Fewer decimals than the ticks lie apart would show equal labels: the ticks decide.
        {QLocale(QLocale::Polish, QLocale::Poland), 1, {100.001, 100.004}, R"(^100,\d{3}$)"},
    };
    // The user locale outlives a single chart, so it is reset on leaving the test, also when an
    // ASSERT returns early.
    const auto restore = qScopeGuard([] { rt::resetUserLocale(); });
    for (const Case& c : cases) {
        rt::setUserLocale(c.locale);
        ui::Chart chart;
        chart.resize(600, 330);
        chart.setValueDecimals(c.decimals);
        std::vector<QVariantList> rows;
        for (double mass : c.masses)
            rows.push_back({QStringLiteral("%1 ").arg(rows.size() + 1), mass});
        chart.setChartData(rows);
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        const QStringList labels = valueAxisLabels(chart);
        // Without this check an empty list would pass both the pattern loop and the comparison of
        // sizes.
        ASSERT_GE(labels.size(), 3) << c.label;
        const QRegularExpression pattern(QString::fromLatin1(c.label));
        for (const QString& label : labels)
            EXPECT_TRUE(pattern.match(label).hasMatch()) << c.label << " " << label.toStdString();
        // The set drops duplicates, so equal sizes mean that no two ticks read the same. In the
        // last case a single decimal would turn both 100.001 and 100.004 into "100,0".
        EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), labels.size())
            << labels.join(" ").toStdString();
    }
}

TEST(Chart, ARedrawShowsExactlyTheNewPointsAsAFreshChartDrawsThem) {
    // The same number of rows on a fixed scale: only the points move from one drawing to the next.
    const auto points = [](int seed) {
        // The remainder keeps the first series between 5 and 27, inside the fixed scale of 0 to
        // 30. For row 3, seed 0 gives 5 + 21 = 26 and seed 1 gives 5 + 32 % 23 = 14, so the points
        // move between seeds while the two limit series stay put.
        std::vector<QVariantList> rows;
        for (int r = 0; r < 12; ++r)
            rows.push_back(
                {QStringLiteral("%1 ").arg(r + 1), 5.0 + (r * 7 + seed * 11) % 23, 27.0, 3.0});
        return rows;
    };
    // Both charts get the same size, scale and label step, so that a difference between their
    // pictures can only come from the drawing of the points.
    const auto drawn = [](ui::Chart& chart) {
        chart.resize(600, 330);
        chart.setValueAutoScale(false);
        chart.setValueMinimum(0);
        chart.setValueMaximum(30);
        chart.setDivisionsPerLabel(2);
    };
    ui::Chart chart;
    drawn(chart);
    chart.setChartData(points(0));
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    // The picture is thrown away; the call makes sure the first points are really on screen before
    // the loop replaces them.
    onScreen(chart);
    for (int seed = 1; seed <= 3; ++seed) {
        chart.setChartData(points(seed));
        const QImage redrawn = onScreen(chart);
        // This chart has never held other points, so its picture has no remains of an earlier
        // drawing.
        ui::Chart fresh;
        drawn(fresh);
        fresh.setChartData(points(seed));
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        const QImage expected = onScreen(fresh);
        // A mismatch is kept to look at.
        if (redrawn != expected) {
            redrawn.save(QDir::temp().filePath(QStringLiteral("chart_redrawn_%1.png").arg(seed)));
            expected.save(QDir::temp().filePath(QStringLiteral("chart_fresh_%1.png").arg(seed)));
        }
        EXPECT_TRUE(redrawn == expected) << "redraw " << seed;
    }
}

TEST(Chart, EveryNthRowIsLabelledAndNoneIsLeftUnlabelledForZero) {
    ui::Chart chart;
    chart.setChartData(table(10));
    // Labelling starts at the first row: a step of 2 picks row indexes 0, 2, 4, 6 and 8.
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
    // A click is a press and a release, and only the press may be reported, so two clicks give two
    // signals. The events go to the viewport, which is the part of a graphics view that receives
    // the mouse.
    QTest::mouseClick(chart.viewport(), Qt::RightButton, {}, QPoint(20, 10));
    QTest::mouseClick(chart.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 10));
    ASSERT_EQ(downs.size(), 2);
    EXPECT_EQ(downs[0][0].toInt(), ui::vbRightButton);
    EXPECT_EQ(downs[0][2].toDouble(), 300);
    EXPECT_EQ(downs[1][0].toInt(), ui::vbLeftButton);
    // The second argument tells the modifier keys; Shift alone gives 1.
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
            // A pixel counts when one colour exceeds the stronger of the other two by the
            // threshold, so white, grey and black count for none. With red 40, green 40 and blue
            // 200 the excess is 160 and the comparison adds 1.
            blue += c.blue() - std::max(c.red(), c.green()) > 60;
            red += c.red() - std::max(c.green(), c.blue()) > 60;
            green += c.green() - std::max(c.red(), c.blue()) > 40;
        }
    EXPECT_GT(blue, 100);
    EXPECT_GT(red, 50);
    EXPECT_GT(green, 50);
}

} // namespace
