#pragma once
// The data grid: a table bound to any item model (the rows of a data control), showing the
// columns the window names by data field, each with its own caption and display format.
// Events: Click, DblClick and RowColChange (the current cell moved).
#include <QIdentityProxyModel>
#include <QTableView>

#include <functional>
#include <vector>

namespace ui {

struct GridColumn {
    QString caption;
    QString dataField;
    // A format pattern ("hh:mm:ss", "0.00000"); "" shows the value as it is.
    QString format;
    // The column's width in twips; 0 leaves the toolkit's default. The last column takes what
    // the others leave of the grid's width.
    int width = 0;
};

// Formats a value by a pattern; the program hands in its own pattern formatter.
using GridFormatter = std::function<QString(const QVariant& value, const QString& pattern)>;

class GridColumnsModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    std::vector<GridColumn> columns;
    GridFormatter formatter;
    // The grid column that each source column shows, -1 for none.
    std::vector<int> columnOfSource;

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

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

signals:
    void Click();
    void DblClick();
    void RowColChange();

private:
    void rowsCounted(int oldCount, int newCount);
    int rowsFittingAtEnd() const;
    void verticalRangeChanged(int minimum, int maximum);
    void matchColumns();

    GridColumnsModel m_columns;
    // Whether the rows overflow the view, so that the vertical scroll bar is needed.
    bool m_rowsScroll = false;
};

} // namespace ui
