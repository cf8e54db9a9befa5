/*
 * Drives a data grid over an item model and checks its texts, events, keyboard moves and painting.
 * The fixture binds a grid to a four-column source of which it shows three, in another order, so
 * tests translate between places on screen and model columns. The painting tests share one method:
 * they take what is on screen after incremental updates, then force a full layout and repaint, and
 * expect the same picture. That order matters, because the forced layout would repair whatever the
 * updates had left wrong.
 */
#include "platform/ui/data_grid.h"

#include "platform/core/user_locale.h"
#include "platform/ui/row_number_header.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QPaintEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Collects what a widget is asked to paint.
struct PaintedRegion : QObject {
    // Returning false passes the event on, so the watched widget still paints as usual while the
    // regions add up.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion region;
};

// The source's columns are Lp, Masa, opis and Godzina; the grid names Godzina, Lp and Masa, so
// "opis" has no grid column and must stay hidden. Tests add their own rows, as the source starts
// empty.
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

    // The first field continues from the present row count, so repeated calls number the rows
    // without gaps.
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
            // The header's visual order differs from the model's column order, so each place on
            // screen is first turned into its logical column.
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                texts << grid.model()->index(row, logical).data().toString();
        }
        return texts;
    }

    // What the grid shows on screen now, after the pending layout and paints are done.
    QImage shown() {
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        // The grid may be a child of another window, as in the test that hides it, so its corner
        // is looked up within that window; a grid on its own gives 0, 0.
        const QPoint at = grid.mapTo(grid.window(), QPoint());
        return grid.screen()
            ->grabWindow(grid.window()->winId(), at.x(), at.y(), grid.width(), grid.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // What the grid shows when laid out again and drawn afresh, children and all.
    QImage laidOutAgain() {
        grid.doItemsLayout();
        return grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The source is declared before the grid, so it is destroyed after it and outlives the grid
    // that is bound to it.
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
    // The time is midnight, and the expected text is the date alone.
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
    // The texts are collected while the Polish locale is in force; the reset comes before the
    // comparison so that later tests do not inherit it.
    rt::resetUserLocale();
    EXPECT_EQ(shown, QStringList({"2026-12-17", "12,5", "g"}));
}

TEST_F(DataGridTest, VisibleRowsCountsTheRowsShownAtOnce) {
    grid.show();
    addRows(2);
    EXPECT_EQ(grid.VisibleRows(), 2);
    addRows(100);
    const int rowHeight = grid.rowHeight();
    // The division rounds up, because a row that is only partly in view counts too: a viewport of
    // 150 with rows of 20 gives 169 / 20 = 8.
    const int expected = (grid.viewport()->height() + rowHeight - 1) / rowHeight;
    EXPECT_EQ(grid.VisibleRows(), expected);
    // Makes sure that not all 102 rows fit, else the count would say nothing about the view.
    EXPECT_LT(expected, 102);
}

TEST_F(DataGridTest, DoubleClickMakesTheRowCurrentAndRaisesItsEvents) {
    addRows(3);
    grid.show();
    int doubleClicks = 0;
    int moves = 0;
    QObject::connect(&grid, &ui::DataGrid::DblClick, [&] { ++doubleClicks; });
    QObject::connect(&grid, &ui::DataGrid::RowColChange, [&] { ++moves; });
    // visualRect gives viewport coordinates, which is why the clicks go to the viewport and not to
    // the grid.
    const QRect cell = grid.visualRect(grid.model()->index(1, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_GE(moves, 1);
}

// Rows added one at a time, each made current as a weighing is or not, and rows removed show as a
// full layout and repaint of the same rows shows them: every new row painted, the scroll bar's
// range and the row header's width (which grows at row 100) right.
TEST_F(DataGridTest, RowsAddedOneByOneShowAsAFullRepaintShowsThem) {
    struct Step {
        int rows;
        bool madeCurrent;
    };
    // A height that leaves part of a row free below the last row when scrolled to the end.
    grid.resize(400, 209);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The counts climb from 3 to 140 and then fall to 40 and 5, so in each step only one of the
    // two loops below does any work.
    for (const auto [count, madeCurrent] :
         {Step{3, false}, Step{10, false}, Step{11, false}, Step{12, true}, Step{30, true},
          Step{99, true}, Step{100, true}, Step{130, true}, Step{140, false}, Step{40, false},
          Step{5, false}}) {
        while (rows.rowCount() < count) {
            addRows(1);
            if (madeCurrent)
                grid.setRow(rows.rowCount() - 1);
            // Events run after every single row, so that each is laid out and painted on its own
            // instead of being merged with the next.
            QCoreApplication::processEvents();
        }
        while (rows.rowCount() > count) {
            rows.removeRow(rows.rowCount() - 1);
            QCoreApplication::processEvents();
        }
        // The screen, the scroll range and the header width are all taken before laidOutAgain(),
        // which would set them right.
        const QImage followed = shown();
        const int range = grid.verticalScrollBar()->maximum();
        const int headerWidth = grid.verticalHeader()->width();
        const QImage full = laidOutAgain();
        EXPECT_EQ(range, grid.verticalScrollBar()->maximum()) << count << " rows";
        EXPECT_EQ(headerWidth, grid.verticalHeader()->width()) << count << " rows";
        EXPECT_TRUE(followed == full) << count << " rows";
    }
}

TEST_F(DataGridTest, RowsAddedWhileHiddenShowWhenTheGridIsShownAgain) {
    QWidget window;
    grid.setParent(&window);
    // A window deletes its children, but this grid is a member of the fixture. The guard is
    // declared after the window and so runs before the window is destroyed, taking the grid out in
    // time.
    const auto release = qScopeGuard([&] { grid.setParent(nullptr); });
    grid.resize(400, 209);
    window.resize(grid.size());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    grid.hide();
    for (int row = 0; row < 50; ++row) {
        addRows(1);
        grid.setRow(row);
        QCoreApplication::processEvents();
    }
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QImage followed = shown();
    // The bar scrolls by whole rows, so its maximum is the row count less the rows that fit
    // entirely: with 9 full rows it would be 41.
    EXPECT_EQ(grid.verticalScrollBar()->maximum(),
              50 - grid.viewport()->height() / grid.rowHeight());
    EXPECT_EQ(grid.rowAt(grid.viewport()->height() - 1), 49) << "the current row is in sight";
    EXPECT_TRUE(followed == laidOutAgain());
}

TEST_F(DataGridTest, KeysMoveTheCurrentCellAsATableDoes) {
    struct Case {
        int row;
        int column;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expectedRow;
        int expectedColumn;
    };
    addRows(30);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const int pageRows = grid.viewport()->height() / grid.rowHeight();
    const QHeaderView* header = grid.horizontalHeader();
    // Columns by their place on screen; the source's "opis" column is hidden.
    for (const Case& c : {
             // Arrow and page keys stop at the edges, while Tab and Backtab run on into the
             // neighbouring row: Tab from row 5, column 2 goes to 6, 0, and from the very last
             // cell it wraps to 0, 0. Each case sets its own starting cell, so the cases do not
             // depend on one another.
             Case{0, 0, Qt::Key_Down, {}, 1, 0},
             Case{0, 1, Qt::Key_Up, {}, 0, 1},
             Case{29, 0, Qt::Key_Down, {}, 29, 0},
             Case{5, 0, Qt::Key_Right, {}, 5, 1},
             Case{5, 2, Qt::Key_Right, {}, 5, 2},
             Case{5, 1, Qt::Key_Left, {}, 5, 0},
             Case{5, 2, Qt::Key_Tab, {}, 6, 0},
             Case{29, 2, Qt::Key_Tab, {}, 0, 0},
             Case{5, 0, Qt::Key_Backtab, {}, 4, 2},
             Case{5, 2, Qt::Key_Home, {}, 5, 0},
             Case{5, 0, Qt::Key_End, {}, 5, 2},
             Case{5, 2, Qt::Key_Home, Qt::ControlModifier, 0, 0},
             Case{5, 0, Qt::Key_End, Qt::ControlModifier, 29, 2},
             Case{0, 0, Qt::Key_PageDown, {}, pageRows, 0},
             Case{29, 0, Qt::Key_PageDown, {}, 29, 0},
             Case{1, 0, Qt::Key_PageUp, {}, 0, 0},
         }) {
        grid.setCurrentIndex(grid.model()->index(c.row, header->logicalIndex(c.column)));
        QTest::keyClick(&grid, c.key, c.modifiers);
        // The current index holds a model column, which is turned back into its place on screen to
        // match the table.
        EXPECT_EQ(std::pair(grid.Row(), header->visualIndex(grid.currentIndex().column())),
                  std::pair(c.expectedRow, c.expectedColumn))
            << "key " << c.key << " from row " << c.row << ", column " << c.column;
    }
}

// Scrolled by the scroll bars anywhere, and its current row moved within sight, the grid shows what
// a full layout and repaint shows, and finds each cell it shows where it draws it.
TEST_F(DataGridTest, ScrolledAnywhereShowsAsAFullRepaintAndFindsItsCells) {
    addRows(200);
    // One wide column makes the columns overflow the grid's width of 400; without that the
    // horizontal bar would have no range to scroll.
    grid.horizontalHeader()->resizeSection(grid.horizontalHeader()->logicalIndex(0), 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QScrollBar* rowsBar = grid.verticalScrollBar();
    QScrollBar* columnsBar = grid.horizontalScrollBar();
    ASSERT_GT(columnsBar->maximum(), 0);
    // A position of -1 stands for the bar's maximum, which is known only once the grid is laid
    // out.
    for (const auto& [rowsAt, columnsAt] : {std::pair(0, 0), std::pair(50, 37), std::pair(-1, -1),
                                            std::pair(0, -1), std::pair(120, 0)}) {
        rowsBar->setValue(rowsAt < 0 ? rowsBar->maximum() : rowsAt);
        columnsBar->setValue(columnsAt < 0 ? columnsBar->maximum() : columnsAt);
        // Both rows lie just below the top one and so already in sight; the current row moves
        // without any need to scroll.
        for (const int below : {1, 2})
            grid.setRow(grid.rowAt(0) + below);
        const QImage followed = shown();
        int misplaced = 0;
        // VisibleRows() includes a partly shown row, and the limit by the row count keeps the
        // index within the source.
        const int lastRow = std::min(grid.rowAt(0) + grid.VisibleRows(), rows.rowCount()) - 1;
        for (int row = grid.rowAt(0); row <= lastRow; ++row)
            for (int column = 0; column < rows.columnCount(); ++column) {
                const QModelIndex index = grid.model()->index(row, column);
                const QRect cell = grid.visualRect(index);
                // Cells outside the viewport are passed over. A cell that is only partly inside
                // still takes part, even when its centre lies beyond the edge.
                if (cell.intersects(grid.viewport()->rect()) &&
                    grid.indexAt(cell.center()) != index)
                    ++misplaced;
            }
        EXPECT_EQ(misplaced, 0) << rowsAt << ", " << columnsAt;
        EXPECT_TRUE(followed == laidOutAgain()) << rowsAt << ", " << columnsAt;
    }
}

// A weighing adds a row below a view that stands at the end and makes it current: the rows already
// painted move up, and only the new row and the row that was current before it are painted again.
TEST_F(DataGridTest, ARowAddedAndMadeCurrentAtTheEndRepaintsOnlyTheTwoRowsItChanged) {
    grid.resize(400, 209);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    for (int row = 0; row < 30; ++row) {
        addRows(1);
        grid.setRow(row);
        QCoreApplication::processEvents();
    }
    // Flushes the paints still due from the filling, so that the filter installed next sees only
    // those of the added row.
    shown();
    PaintedRegion painted;
    grid.viewport()->installEventFilter(&painted);
    addRows(1);
    grid.setRow(30);
    shown();
    // The bounding rectangle also spans any gap between painted areas, so two row heights suffice
    // only if the painted rows, 29 and 30, are neighbours and nothing else is touched.
    EXPECT_LE(painted.region.boundingRect().height(), 2 * grid.rowHeight());
    EXPECT_EQ(grid.rowAt(grid.viewport()->height() - 1), 30);
}

} // namespace
