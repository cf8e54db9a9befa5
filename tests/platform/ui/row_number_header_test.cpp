/*
 * Scrolls a filled grid, presses a row's number in the header beside it and checks that the row
 * becomes current and selected without a Click or any scrolling.
 */
#include "platform/ui/row_number_header.h"

#include "platform/ui/data_grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(RowNumberHeader, PressingARowsNumberMakesTheRowCurrentWithoutAClick) {
    QStandardItemModel rows(0, 2);
    rows.setHorizontalHeaderLabels({"Lp", "Masa"});
    // Fifty rows do not fit a grid 200 high, which leaves room to scroll down to row 10.
    for (int row = 0; row < 50; ++row)
        rows.appendRow({new QStandardItem(QString::number(row + 1)), new QStandardItem("1.5")});
    ui::DataGrid grid;
    grid.AddColumn("Odczyt", "Masa");
    grid.AddColumn("Lp", "Lp");
    grid.setDataSource(&rows);
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.verticalScrollBar()->setValue(10);
    int clicks = 0;
    int moves = 0;
    QObject::connect(&grid, &ui::DataGrid::Click, [&] { ++clicks; });
    QObject::connect(&grid, &ui::DataGrid::RowColChange, [&] { ++moves; });

    ui::RowNumberHeader* header = grid.verticalHeader();
    // The header's corner and the row's top plus half its height give the middle of row 13 in the
    // header's own coordinates.
    const int y = header->cornerHeight() + grid.rowTop(13) + grid.rowHeight() / 2;
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(header->width() / 2, y));

    EXPECT_EQ(grid.Row(), 13);
    // logicalIndex(0) is the column standing first on screen, whatever its number in the model.
    EXPECT_EQ(grid.currentIndex().column(), grid.horizontalHeader()->logicalIndex(0));
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(13, {}));
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(grid.verticalScrollBar()->value(), 10) << "a row in sight stays where it is";
}

} // namespace
