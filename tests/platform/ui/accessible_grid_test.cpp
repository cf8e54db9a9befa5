// The data grid as assistive technology reads it, through the toolkit's accessibility interfaces
// only: a table of the shown columns with captions and row numbers as headers, the current cell,
// the selected row, and cells that follow their rows.
#include "platform/ui/data_grid.h"

#include <QAccessible>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class AccessibleGridTest : public ::testing::Test {
protected:
    // The source has a column the grid does not show ("opis"), and shows its own order.
    AccessibleGridTest() : rows(0, 4) {
        rows.setHorizontalHeaderLabels({"Lp", "Masa", "opis", "Godzina"});
        // The first argument is the caption, the second the source column it shows, and the third
        // a number format. The shown order is therefore Godzina, Lp, Masa, with the last under the
        // caption "Odczyt".
        grid.AddColumn("Godzina", "Godzina");
        grid.AddColumn("Lp", "Lp");
        grid.AddColumn("Odczyt", "Masa", "0.00000");
        // Gives five decimals, so "12.2" reads "12.20000". The Lp cells still read "2", as that
        // column has no format.
        grid.setFormatter([](const QVariant& value, const QString&) {
            return QString::number(value.toDouble(), 'f', 5);
        });
        grid.setDataSource(&rows);
        grid.resize(400, 200);
    }

    // Items follow the source's column order, not the grid's, and the model takes ownership of
    // them. A negative position appends; otherwise the row goes in before that position.
    void addRow(int lp, const QString& mass, int at = -1) {
        const QList<QStandardItem*> items = {new QStandardItem(QString::number(lp)),
                                             new QStandardItem(mass), new QStandardItem("opis"),
                                             new QStandardItem(QStringLiteral("10:00:%1").arg(lp))};
        if (at < 0)
            rows.appendRow(items);
        else
            rows.insertRow(at, items);
    }

    QAccessibleInterface* gridInterface() { return QAccessible::queryAccessibleInterface(&grid); }
    // Dereferences the grid's interface without a check, so it must exist before this is called.
    QAccessibleTableInterface* table() { return gridInterface()->tableInterface(); }
    QString cellText(int row, int column) {
        QAccessibleInterface* cell = table()->cellAt(row, column);
        // The marker keeps a missing cell apart from one with empty text.
        return cell != nullptr ? cell->text(QAccessible::Name) : QStringLiteral("<none>");
    }

    // Declared before the grid, so it outlives the grid that reads from it.
    QStandardItemModel rows;
    ui::DataGrid grid;
};

TEST_F(AccessibleGridTest, ReadsAsATableOfTheShownColumnsWithCaptionsAndRowNumbers) {
    for (int lp = 1; lp <= 3; ++lp)
        addRow(lp, QStringLiteral("12.%1").arg(lp));
    QAccessibleInterface* iface = gridInterface();
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    ASSERT_NE(table(), nullptr);
    EXPECT_EQ(table()->rowCount(), 3);
    ASSERT_EQ(table()->columnCount(), 3);
    QStringList captions;
    for (int column = 0; column < 3; ++column)
        captions << table()->columnDescription(column);
    EXPECT_EQ(captions, QStringList({"Godzina", "Lp", "Odczyt"}));
    EXPECT_EQ(table()->rowDescription(1), "2");
    EXPECT_EQ(QStringList({cellText(1, 0), cellText(1, 1), cellText(1, 2)}),
              QStringList({"10:00:2", "2", "12.20000"}));
    // Indexes run from 0 to 2 here, so 3 is the first one outside, for rows and columns alike.
    EXPECT_EQ(table()->cellAt(3, 0), nullptr);
    EXPECT_EQ(table()->cellAt(0, 3), nullptr);

    QAccessibleInterface* cell = table()->cellAt(2, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->parent(), iface);
    QAccessibleTableCellInterface* place = cell->tableCellInterface();
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->rowIndex(), 2);
    EXPECT_EQ(place->columnIndex(), 1);
    const QList<QAccessibleInterface*> columnHeaders = place->columnHeaderCells();
    ASSERT_EQ(columnHeaders.size(), 1);
    EXPECT_EQ(columnHeaders[0]->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(columnHeaders[0]->text(QAccessible::Name), "Lp");
    const QList<QAccessibleInterface*> rowHeaders = place->rowHeaderCells();
    ASSERT_EQ(rowHeaders.size(), 1);
    EXPECT_EQ(rowHeaders[0]->role(), QAccessible::RowHeader);
    EXPECT_EQ(rowHeaders[0]->text(QAccessible::Name), "3");

    // The children run row by row, the captions first and each row's number before its cells.
    EXPECT_EQ(iface->childCount(), 4 * 4);
    // A cell's index is (row + 1) * 4 + column + 1; for row 2 and column 1 that is 14. Its row
    // header stands at 12 and its column header at 2.
    EXPECT_EQ(iface->indexOfChild(cell), 3 * 4 + 2);
    EXPECT_EQ(iface->child(3 * 4 + 2), cell);
    EXPECT_EQ(iface->child(2), columnHeaders[0]);
    EXPECT_EQ(iface->child(3 * 4), rowHeaders[0]);
    EXPECT_EQ(iface->child(4 * 4), nullptr);
}

TEST_F(AccessibleGridTest, TellsTheCurrentCellAndTheSelectedRow) {
    for (int lp = 1; lp <= 3; ++lp)
        addRow(lp, "1");
    ASSERT_NE(table(), nullptr);
    grid.show();
    // Focus is checked below, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    // The model index counts source columns, where "Lp" is 0, while the accessible table counts
    // shown columns, where it is 1.
    grid.setCurrentIndex(grid.model()->index(1, 0)); // "Lp", the second column shown
    QAccessibleInterface* current = gridInterface()->focusChild();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(QAccessible::Name), "2");
    EXPECT_EQ(current->tableCellInterface()->columnIndex(), 1);
    EXPECT_TRUE(current->state().focused);
    EXPECT_TRUE(current->state().selected);
    EXPECT_EQ(table()->selectedRows(), QList<int>{1});
    EXPECT_TRUE(table()->isRowSelected(1));
    // Selecting a row selects its three shown cells; the hidden source column does not count.
    EXPECT_EQ(table()->selectedCellCount(), 3);
    // The hit test finds the cell under a point on screen.
    const QRect shown = current->rect();
    // The rectangle is in screen coordinates, as the hit test expects, and the very same interface
    // must come back.
    EXPECT_EQ(gridInterface()->childAt(shown.center().x(), shown.center().y()), current);

    EXPECT_TRUE(table()->selectRow(2));
    EXPECT_EQ(table()->selectedRows(), QList<int>{2});
    EXPECT_FALSE(table()->selectColumn(0)) << "the grid selects whole rows";
}

TEST_F(AccessibleGridTest, CellsFollowTheirRowsAsRowsComeAndGo) {
    addRow(1, "1");
    addRow(2, "2");
    ASSERT_NE(table(), nullptr);
    QAccessibleInterface* second = table()->cellAt(1, 1);
    ASSERT_NE(second, nullptr);
    // The id is taken while the cell exists, because the pointer can no longer be used once its
    // row is removed.
    const QAccessible::Id secondId = QAccessible::uniqueId(second);
    // Inserting at the top moves the watched cell from row 1 to row 2. The interface obtained
    // earlier must report the new place and still be the one the table returns there.
    addRow(0, "0", 0);
    EXPECT_EQ(second->tableCellInterface()->rowIndex(), 2);
    EXPECT_EQ(table()->cellAt(2, 1), second);
    EXPECT_EQ(cellText(0, 1), "0");
    EXPECT_EQ(cellText(1, 1), "1");

    // Row 2 now holds the watched cell, so its interface has to be gone afterwards, while the
    // cells of the rows above stay readable.
    rows.removeRow(2);
    EXPECT_EQ(QAccessible::accessibleInterface(secondId), nullptr) << "gone with its row";
    EXPECT_EQ(table()->rowCount(), 2);
    EXPECT_EQ(cellText(1, 1), "1");
    // Clearing resets the whole source at once, a different path from removing single rows, and
    // the table must follow it down to zero rows.
    rows.clear();
    EXPECT_EQ(table()->rowCount(), 0);
}

} // namespace
