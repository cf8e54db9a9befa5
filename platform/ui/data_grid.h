#pragma once
// The data grid: a table bound to any item model (the rows of a data control), showing the
// columns the window names by data field, each with its own caption and display format.
// Events: Click, DblClick and RowColChange (the current cell moved). Assistive technology reads it
// as a table (AccessibleGrid).
// Every row has the same height, so a row's place is its number times that height: adding a row
// to a table of a million costs what it costs in a table of ten.
#include "platform/ui/grid_columns_model.h"

#include <QAbstractItemView>

#include <utility>

class QHeaderView;

namespace ui {

class RowNumberHeader;

class DataGrid : public QAbstractItemView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void AddColumn(const QString& caption, const QString& dataField, const QString& format = {},
                   int widthTwips = 0);
    int ColumnCount() const { return static_cast<int>(m_columns.columns.size()); }
    // Columns are numbered from 0, left to right.
    const GridColumn& Column(int index) const { return m_columns.columns.at(index); }
    void setColumnCaption(int index, const QString& caption);
    void setColumnFormat(int index, const QString& format);
    void setFormatter(GridFormatter formatter);

    // Binds the grid to the rows of a model; its header names the data fields.
    void setDataSource(QAbstractItemModel* model);
    // The current row from 0, -1 for none.
    int Row() const { return currentIndex().row(); }
    void setRow(int row);
    // The number of rows shown at once in the grid's area, a partly shown last row included.
    int VisibleRows() const;

    QHeaderView* horizontalHeader() const { return m_columnHeader; }
    RowNumberHeader* verticalHeader() const { return m_rowHeader; }
    int rowHeight() const { return m_rowHeight; }
    int columnWidth(int column) const;
    // The row at a height in the rows area, -1 for none.
    int rowAt(int y) const;
    // Where a row's top lies in the rows area; above it when the row is scrolled out at the top.
    int rowTop(int row) const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

signals:
    void Click();
    void DblClick();
    void RowColChange();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    int rowCount() const { return m_columns.rowCount(); }
    int rowsFitting(int height) const;
    void updateScrollRanges();
    void showVerticalOffset();
    void relayout();
    void verticalRangeChanged(int minimum, int maximum);
    void paintGridLines(QPainter& painter, const QStyleOptionViewItem& option, const QRect& cells,
                        std::pair<int, int> rows, std::pair<int, int> columns) const;
    int visibleColumn(int visual, int step) const;
    void matchColumns();

    GridColumnsModel m_columns;
    QHeaderView* m_columnHeader;
    RowNumberHeader* m_rowHeader;
    int m_rowHeight = 0;
    // The vertical offset of the rows painted now, in pixels.
    int m_shownOffset = 0;
    // Whether the rows overflow the view, so that the vertical scroll bar is needed.
    bool m_rowsScroll = false;
    bool m_layingOut = false;
};

} // namespace ui
