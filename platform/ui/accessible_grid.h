#pragma once
// The data grid as assistive technology reads it: a table of the columns the grid shows, in their
// order on screen, headed by the column captions and the row numbers, with its current cell and
// its selected rows. The toolkit gives a table only to its own table, list and tree views, so the
// grid brings its own, through a factory the toolkit asks for every grid.
//
// Children are numbered row by row, as the toolkit's tables number them: the header row first
// (the corner, then each column's caption), then each row (its number, then its cells).
#include <QAccessibleWidget>
#include <QHash>
#include <QObject>

#include <utility>

namespace ui {

class DataGrid;

class AccessibleGrid : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    // A child's place: its row (-1 the header row) and logical column (-1 the row numbers).
    using Place = std::pair<int, int>;

    explicit AccessibleGrid(DataGrid* grid);
    ~AccessibleGrid() override;

    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    // The current cell.
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int columnCount() const override;
    int rowCount() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    // The grid selects one whole row: selecting a row replaces the selection; a column, or no
    // row at all, cannot be selected.
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    // The place of a logical column among the columns shown, -1 when hidden.
    int shownColumnOf(int logicalColumn) const;
    // The child at a place, made once and kept until its row goes.
    QAccessibleInterface* childIn(Place place) const;

private:
    DataGrid* grid() const;
    // The logical columns shown, left to right.
    QList<int> shownColumns() const;
    // Files each child under the place its row has now; drops those whose row is gone.
    void placeChildrenAgain();

    mutable QHash<Place, QAccessible::Id> m_children;
    // Holds the connections to the grid's rows for as long as this table lives.
    QObject m_rowsWatch;
};

// Tells assistive technology that the grid's current cell moved.
void announceCurrentCell(DataGrid& grid);

} // namespace ui
