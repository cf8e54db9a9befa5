#include "platform/ui/data_grid.h"

#include "platform/core/user_locale.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DataGridTest : public ::testing::Test {
protected:
    DataGridTest() : rows(0, 4) {
        rows.setHorizontalHeaderLabels({"Lp", "Masa", "opis", "Godzina"});
        grid.AddColumn("Godzina", "Godzina", "hh:mm:ss");
        grid.AddColumn("Lp", "Lp");
        grid.AddColumn("Odczyt", "Masa", "0.00000");
        grid.setFormatter([](const QVariant& value, const QString& pattern) {
            return pattern + "|" + value.toString();
        });
        grid.setDataSource(&rows);
        grid.resize(400, 200);
    }

    void addRows(int count) {
        for (int i = 0; i < count; ++i)
            rows.appendRow({new QStandardItem(QString::number(rows.rowCount() + 1)),
                            new QStandardItem("12.5"), new QStandardItem(" "),
                            new QStandardItem("10:00:00")});
    }

    // The texts the grid shows in a row, left to right.
    QStringList shownRow(int row) const {
        QStringList texts;
        const QHeaderView* header = grid.horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                texts << grid.model()->index(row, logical).data().toString();
        }
        return texts;
    }

    // What the grid's window shows now, after the pending layout and paints are done.
    QImage shown() {
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        return grid.screen()->grabWindow(grid.winId()).toImage();
    }

    QStandardItemModel rows;
    ui::DataGrid grid;
};

TEST_F(DataGridTest, ShowsTheNamedFieldsInColumnOrderWithCaptionsAndFormats) {
    addRows(1);
    EXPECT_EQ(shownRow(0), QStringList({"hh:mm:ss|10:00:00", "1", "0.00000|12.5"}));
    const QHeaderView* header = grid.horizontalHeader();
    EXPECT_EQ(grid.model()->headerData(header->logicalIndex(2), Qt::Horizontal).toString(),
              "Odczyt");
    grid.setColumnCaption(2, "Reading");
    EXPECT_EQ(grid.model()->headerData(header->logicalIndex(2), Qt::Horizontal).toString(),
              "Reading");
}

TEST(DataGrid, AValueWithoutAColumnFormatShowsByTheUsersFormats) {
    win32::SetLocaleInfoA(win32::LOCALE_USER_DEFAULT, win32::LOCALE_SSHORTDATE, "yyyy-MM-dd");
    rt::setUserLocale(QLocale(QLocale::Polish, QLocale::Poland));
    QStandardItemModel rows(0, 3);
    rows.setHorizontalHeaderLabels({"data", "Masa", "Jm"});
    auto* date = new QStandardItem;
    date->setData(QDateTime(QDate(2026, 12, 17), QTime(0, 0)), Qt::DisplayRole);
    auto* mass = new QStandardItem;
    mass->setData(12.5, Qt::DisplayRole);
    rows.appendRow({date, mass, new QStandardItem("g")});
    ui::DataGrid grid;
    grid.AddColumn("Data", "data");
    grid.AddColumn("Odczyt", "Masa");
    grid.AddColumn("Jm", "Jm");
    grid.setDataSource(&rows);
    QStringList shown;
    for (int column = 0; column < 3; ++column)
        shown << grid.model()->index(0, column).data().toString();
    rt::resetUserLocale();
    EXPECT_EQ(shown, QStringList({"2026-12-17", "12,5", "g"}));
}

TEST_F(DataGridTest, VisibleRowsCountsTheRowsShownAtOnce) {
    grid.show();
    addRows(2);
    EXPECT_EQ(grid.VisibleRows(), 2);
    addRows(100);
    const int rowHeight = grid.rowHeight(0);
    const int expected = (grid.viewport()->height() + rowHeight - 1) / rowHeight;
    EXPECT_EQ(grid.VisibleRows(), expected);
    EXPECT_LT(expected, 102);
}

TEST_F(DataGridTest, DoubleClickMakesTheRowCurrentAndRaisesItsEvents) {
    addRows(3);
    grid.show();
    int doubleClicks = 0;
    int moves = 0;
    QObject::connect(&grid, &ui::DataGrid::DblClick, [&] { ++doubleClicks; });
    QObject::connect(&grid, &ui::DataGrid::RowColChange, [&] { ++moves; });
    const QRect cell = grid.visualRect(grid.model()->index(1, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_GE(moves, 1);
}

// Rows added one at a time, each made current as a weighing is or not, show as a full layout and
// repaint of the same rows shows them: every new row painted, the scroll bar's range and the row
// header's width (which grows at row 100) right.
TEST_F(DataGridTest, RowsAddedOneByOneShowAsAFullRepaintShowsThem) {
    struct Step {
        int rows;
        bool madeCurrent;
    };
    // A height that leaves part of a row free below the last row when scrolled to the end.
    grid.resize(400, 209);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    for (const auto [count, madeCurrent] :
         {Step{3, false}, Step{10, false}, Step{11, false}, Step{12, true}, Step{30, true},
          Step{99, true}, Step{100, true}, Step{130, true}, Step{140, false}}) {
        while (rows.rowCount() < count) {
            addRows(1);
            if (madeCurrent)
                grid.setRow(rows.rowCount() - 1);
            QCoreApplication::processEvents();
        }
        const QImage followed = shown();
        const int range = grid.verticalScrollBar()->maximum();
        const int headerWidth = grid.verticalHeader()->width();
        grid.doItemsLayout();
        grid.repaint();
        EXPECT_EQ(range, grid.verticalScrollBar()->maximum()) << count << " rows";
        EXPECT_EQ(headerWidth, grid.verticalHeader()->width()) << count << " rows";
        EXPECT_TRUE(followed == shown()) << count << " rows";
    }
}

} // namespace
