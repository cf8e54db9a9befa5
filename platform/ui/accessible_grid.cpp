/*
 * Presents a DataGrid to assistive technology as a table with captions, row numbers and a corner.
 * A child is identified by its Place, a row and a logical column with -1 for the header side,
 * while the numbers exchanged with clients count shown columns in visual order. childIn makes
 * children on demand and remembers their ids in m_children; when rows change, placeChildrenAgain
 * files them under their new places. The factory that creates the table is installed as the
 * application object starts up.
 */
#include "platform/ui/accessible_grid.h"

#include "platform/ui/data_grid.h"
#include "platform/ui/row_number_header.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QPointer>

#include <algorithm>
#include <optional>

namespace ui {

namespace {

using Place = AccessibleGrid::Place;

// A child of the grid's table: a cell, a column's caption, a row's number or the corner. It
// knows its place for as long as its row is there.
class GridChild : public QAccessibleInterface {
public:
    explicit GridChild(DataGrid* grid) : m_grid(grid) {}

    // Empty once the child's row is gone. The table relies on this to drop dead children and to
    // refuse them an index.
    virtual std::optional<Place> place() const = 0;
    const DataGrid* grid() const { return m_grid; }

    // A client can hold on to a child after its grid or its row has gone, so both are checked.
    bool isValid() const override { return m_grid != nullptr && place().has_value(); }
    // With no object of its own, a child is not cleaned up along with one; the table deletes it by
    // its id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_grid->window()->windowHandle(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_grid);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QPointer<DataGrid> m_grid;
};

// Only the corner needs mapping, as the size is the same in both coordinate systems.
QRect onScreen(const QWidget* widget, const QRect& rect) {
    return {widget->mapToGlobal(rect.topLeft()), rect.size()};
}

// A row's value in a column, as the grid shows it.
class GridCell : public GridChild, public QAccessibleTableCellInterface {
public:
    GridCell(DataGrid* grid, const QModelIndex& index) : GridChild(grid), m_index(index) {}

    std::optional<Place> place() const override {
        if (!m_index.isValid())
            return std::nullopt;
        return Place{m_index.row(), m_index.column()};
    }

    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Name ? m_index.data(Qt::DisplayRole).toString() : QString();
    }
    QRect rect() const override {
        return onScreen(m_grid->viewport(), m_grid->visualRect(m_index));
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        state.selected = isSelected();
        state.focused = m_index == m_grid->currentIndex();
        // A cell scrolled out of the viewport stays a valid child but is marked invisible.
        state.invisible = !m_grid->viewport()->rect().intersects(m_grid->visualRect(m_index));
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: the caller turns the void pointer straight back into the cell
        // interface, which sits at a different address within the object than the first base
        // class.
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    // Clients count shown columns. With logical column 1 of 0, 1, 2 hidden, a cell in column 2
    // reports 1; a cell in a hidden column reports -1.
    int columnIndex() const override { return gridTable()->shownColumnOf(m_index.column()); }
    int rowIndex() const override { return m_index.row(); }
    bool isSelected() const override { return m_grid->selectionModel()->isSelected(m_index); }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        // Row -1 is the caption line, so this is the caption above the cell; the column passed is
        // the logical one.
        return {gridTable()->childIn({-1, m_index.column()})};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override {
        return {gridTable()->childIn({m_index.row(), -1})};
    }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Holds because the factory below makes an AccessibleGrid for a DataGrid; another interface
    // type for the grid would break this cast.
    AccessibleGrid* gridTable() const { return static_cast<AccessibleGrid*>(parent()); }

    // The model keeps this index up to date as rows shift and invalidates it when the row goes,
    // which is what lets place() follow the row.
    QPersistentModelIndex m_index;
};

// A column's caption, a row's number, or the empty corner where the two meet.
class GridHeader : public GridChild {
public:
    // A row's number.
    GridHeader(DataGrid* grid, const QModelIndex& row) : GridChild(grid), m_row(row) {}
    // A column's caption by its logical column; -1 for the corner.
    GridHeader(DataGrid* grid, int column) : GridChild(grid), m_column(column) {}

    std::optional<Place> place() const override {
        if (isRowNumber())
            return m_row.isValid() ? std::optional<Place>(Place{m_row.row(), -1}) : std::nullopt;
        // Captions and the corner do not depend on any row, so they have a place even after a
        // reset.
        return Place{-1, m_column};
    }

    QString text(QAccessible::Text type) const override {
        if (type != QAccessible::Name || role() == QAccessible::Pane)
            return {};
        return isRowNumber() ? m_grid->model()->headerData(m_row.row(), Qt::Vertical).toString()
                             : m_grid->model()->headerData(m_column, Qt::Horizontal).toString();
    }
    QRect rect() const override {
        const RowNumberHeader* numbers = m_grid->verticalHeader();
        // Row tops are counted from below the corner, so its height is added here; childAt
        // subtracts it again for the reverse lookup.
        if (isRowNumber())
            return onScreen(numbers, {0, numbers->cornerHeight() + m_grid->rowTop(m_row.row()),
                                      numbers->width(), m_grid->rowHeight()});
        // Must come after the row number test, because that kind also has a negative column. What
        // remains below zero is the corner.
        if (m_column < 0)
            return onScreen(numbers, {0, 0, numbers->width(), numbers->cornerHeight()});
        const QHeaderView* captions = m_grid->horizontalHeader();
        // The section position already takes horizontal scrolling into account, so it is mapped
        // from the viewport.
        return onScreen(captions->viewport(),
                        {captions->sectionViewportPosition(m_column), 0,
                         captions->sectionSize(m_column), captions->viewport()->height()});
    }
    QAccessible::Role role() const override {
        return isRowNumber()   ? QAccessible::RowHeader
               : m_column >= 0 ? QAccessible::ColumnHeader
                               : QAccessible::Pane;
    }
    QAccessible::State state() const override { return {}; }

private:
    bool isRowNumber() const { return m_column == kRowNumber; }

    // Differs from -1, which already stands for the corner. The row constructor leaves m_column at
    // this value, and that is what marks a row number.
    static constexpr int kRowNumber = -2;
    QPersistentModelIndex m_row;
    int m_column = kRowNumber;
};

QAccessibleInterface* accessibleGridFactory(const QString& className, QObject* object) {
    // Qt asks with the class names up the inheritance chain, so a subclass of the grid gets here
    // as well. Returning nullptr lets Qt go on looking, and a returned interface belongs to Qt.
    if (className == QLatin1String(DataGrid::staticMetaObject.className()))
        if (auto* grid = qobject_cast<DataGrid*>(object))
            return new AccessibleGrid(grid);
    return nullptr;
}

void installAccessibleGridFactory() {
    QAccessible::installFactory(accessibleGridFactory);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installAccessibleGridFactory)

// The children follow their rows however the rows change, also while no assistive technology
// listens and the grid tells this table nothing.
AccessibleGrid::AccessibleGrid(DataGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {
    // The grid needs its model by now, since these connections are made once, to the model it has
    // at this moment.
    const QAbstractItemModel* rows = grid->model();
    // The model has already updated its persistent indexes when these signals arrive, so the
    // children can tell their new rows. m_rowsWatch is the context of the connections: they end
    // with it, and no call reaches a destroyed table through the captured pointer.
    const auto follow = [this] { placeChildrenAgain(); };
    QObject::connect(rows, &QAbstractItemModel::rowsInserted, &m_rowsWatch, follow);
    QObject::connect(rows, &QAbstractItemModel::rowsRemoved, &m_rowsWatch, follow);
    QObject::connect(rows, &QAbstractItemModel::rowsMoved, &m_rowsWatch, follow);
    QObject::connect(rows, &QAbstractItemModel::modelReset, &m_rowsWatch, follow);
    QObject::connect(rows, &QAbstractItemModel::layoutChanged, &m_rowsWatch, follow);
}

AccessibleGrid::~AccessibleGrid() {
    // Registered interfaces stay in Qt's cache until they are deleted by id, so the table has to
    // release its own.
    for (const QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
}

DataGrid* AccessibleGrid::grid() const {
    return static_cast<DataGrid*>(widget());
}

// Lists logical columns in the order they appear on screen. If the user has dragged them into the
// order 2, 0, 1 and 0 is hidden, the list is 2, 1.
QList<int> AccessibleGrid::shownColumns() const {
    const QHeaderView* header = grid()->horizontalHeader();
    QList<int> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            columns << logical;
    }
    return columns;
}

int AccessibleGrid::shownColumnOf(int logicalColumn) const {
    return static_cast<int>(shownColumns().indexOf(logicalColumn));
}

QAccessibleInterface* AccessibleGrid::childIn(Place place) const {
    // Reusing the registered child keeps its identity stable: a client that asks twice for the
    // same place gets the same object.
    if (const auto known = m_children.constFind(place); known != m_children.constEnd())
        return QAccessible::accessibleInterface(*known);
    // {4, 2} is a cell, {4, -1} the number of row 4, {-1, 2} the caption of logical column 2 and
    // {-1, -1} the corner.
    const auto [row, column] = place;
    QAccessibleInterface* made = nullptr;
    if (row >= 0 && column >= 0)
        made = new GridCell(grid(), grid()->model()->index(row, column));
    else if (row >= 0)
        made = new GridHeader(grid(), grid()->model()->index(row, 0));
    else
        made = new GridHeader(grid(), column);
    // Registering hands the object to Qt's cache and yields the id by which it is found and later
    // deleted.
    m_children.insert(place, QAccessible::registerAccessibleInterface(made));
    return made;
}

int AccessibleGrid::childCount() const {
    // One extra line for the captions and one extra column for the row numbers: 10 rows with 3
    // shown columns make 11 * 4 = 44 children.
    return (rowCount() + 1) * (columnCount() + 1);
}

QAccessibleInterface* AccessibleGrid::child(int index) const {
    const QList<int> columns = shownColumns();
    const auto perRow = static_cast<int>(columns.size()) + 1;
    if (index < 0 || index >= (rowCount() + 1) * perRow)
        return nullptr;
    // Children are numbered line by line, captions first. With 3 shown columns a line has 4
    // children, so index 9 gives column 9 % 4 = 1, the first shown one, and row 9 / 4 - 1 = 1.
    const int column = index % perRow;
    return childIn({index / perRow - 1, column == 0 ? -1 : columns[column - 1]});
}

int AccessibleGrid::indexOfChild(const QAccessibleInterface* child) const {
    // The interface may be of a foreign kind or belong to another grid; both get -1.
    const auto* ours = dynamic_cast<const GridChild*>(child);
    const std::optional<Place> place =
        ours != nullptr && ours->grid() == grid() ? ours->place() : std::nullopt;
    if (!place.has_value())
        return -1;
    // A hidden column gives -1 + 1 = 0, which is also the row number's position. The test below
    // tells the two apart by the place itself.
    const int column = place->second < 0 ? 0 : shownColumnOf(place->second) + 1;
    if (column == 0 && place->second >= 0)
        return -1;
    // The inverse of child(): row 1 in the first of 3 shown columns is (1 + 1) * 4 + 1 = 9.
    return (place->first + 1) * (columnCount() + 1) + column;
}

QAccessibleInterface* AccessibleGrid::childAt(int x, int y) const {
    const QPoint point(x, y);
    const DataGrid* view = grid();
    // The point is in screen coordinates, and cells, captions and row numbers are separate
    // widgets, so it is mapped anew for each of them.
    const QModelIndex index = view->indexAt(view->viewport()->mapFromGlobal(point));
    if (index.isValid())
        return childIn({index.row(), index.column()});
    const QHeaderView* captions = view->horizontalHeader();
    const QPoint atCaptions = captions->viewport()->mapFromGlobal(point);
    if (captions->viewport()->rect().contains(atCaptions)) {
        // Negative when the point lies beyond the last caption, where there is no child.
        const int column = captions->logicalIndexAt(atCaptions.x());
        return column >= 0 ? childIn({-1, column}) : nullptr;
    }
    const RowNumberHeader* numbers = view->verticalHeader();
    const QPoint atNumbers = numbers->mapFromGlobal(point);
    if (!numbers->rect().contains(atNumbers))
        return nullptr;
    if (atNumbers.y() < numbers->cornerHeight())
        return childIn({-1, -1});
    // With a corner 20 pixels high, a point at 50 in the header is looked up as 30 among the rows.
    const int row = view->rowAt(atNumbers.y() - numbers->cornerHeight());
    return row >= 0 ? childIn({row, -1}) : nullptr;
}

QAccessibleInterface* AccessibleGrid::focusChild() const {
    const QModelIndex current = grid()->currentIndex();
    // A current cell in a hidden column has no position among the children, so it is not reported
    // as focused.
    if (!current.isValid() || shownColumnOf(current.column()) < 0)
        return nullptr;
    return childIn({current.row(), current.column()});
}

void* AccessibleGrid::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* AccessibleGrid::cellAt(int row, int column) const {
    const QList<int> columns = shownColumns();
    // Both numbers come from the client and count data cells only; headers are not reachable here.
    // The column is translated to its logical number below.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns.size())
        return nullptr;
    return childIn({row, columns[column]});
}

int AccessibleGrid::columnCount() const {
    return static_cast<int>(shownColumns().size());
}

int AccessibleGrid::rowCount() const {
    return grid()->model()->rowCount();
}

QString AccessibleGrid::columnDescription(int column) const {
    const QList<int> columns = shownColumns();
    if (column < 0 || column >= columns.size())
        return {};
    return grid()->model()->headerData(columns[column], Qt::Horizontal).toString();
}

QString AccessibleGrid::rowDescription(int row) const {
    return grid()->model()->headerData(row, Qt::Vertical).toString();
}

int AccessibleGrid::selectedCellCount() const {
    // Counted through the filtered list, so it agrees with selectedCells; cells not asked for
    // before get their interfaces made on the way.
    return static_cast<int>(selectedCells().size());
}

QList<QAccessibleInterface*> AccessibleGrid::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    const QHeaderView* header = grid()->horizontalHeader();
    for (const QModelIndex& index : grid()->selectionModel()->selectedIndexes())
        if (!header->isSectionHidden(index.column()))
            cells << childIn({index.row(), index.column()});
    return cells;
}

int AccessibleGrid::selectedRowCount() const {
    return static_cast<int>(selectedRows().size());
}

QList<int> AccessibleGrid::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : grid()->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model promises no order, so the rows are sorted for the client.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool AccessibleGrid::isRowSelected(int row) const {
    return grid()->selectionModel()->isRowSelected(row, QModelIndex());
}

bool AccessibleGrid::selectRow(int row) {
    const QModelIndex index = grid()->model()->index(row, 0);
    if (!index.isValid())
        return false;
    // Replaces the selection with the full row. The current cell stays where it was, so focusChild
    // gives the same answer as before.
    grid()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
    return true;
}

// The grid's rows changed; the children may already have followed them.
void AccessibleGrid::modelChange(QAccessibleTableModelChangeEvent* event) {
    // Changed data moves no row. Placing the children a second time does no harm, since it goes by
    // where their rows are now.
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
        placeChildrenAgain();
}

// Cells and row numbers keep their rows through rows added, removed and moved, and go with their
// rows (a reset ends every row).
void AccessibleGrid::placeChildrenAgain() {
    // Built apart from the old table, because places can overlap during the change: after an
    // insertion above row 3, its child moves to row 4 while the old child of row 4 is still filed
    // there.
    QHash<Place, QAccessible::Id> placed;
    for (auto it = m_children.cbegin(); it != m_children.cend(); ++it) {
        const auto* child = dynamic_cast<GridChild*>(QAccessible::accessibleInterface(it.value()));
        // Captions and the corner return their fixed place and so survive, while a child whose row
        // has gone returns nothing and is deleted.
        const std::optional<Place> place = child != nullptr ? child->place() : std::nullopt;
        if (place.has_value())
            placed.insert(*place, it.value());
        else
            QAccessible::deleteAccessibleInterface(it.value());
    }
    m_children = std::move(placed);
}

void announceCurrentCell(DataGrid& grid) {
    // Without a listener, no table or cell is created just to announce it.
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    QAccessibleInterface* cell = table != nullptr ? table->focusChild() : nullptr;
    if (cell == nullptr)
        return;
    // The event names the cell itself rather than the grid, so a screen reader speaks the cell the
    // user has moved to.
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

} // namespace ui
