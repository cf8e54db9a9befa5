#pragma once
// The grid's row header: each row's number beside it, the selected row's highlighted, and the
// empty corner above the numbers, beside the column captions. Its width follows the first and the
// last row's numbers, measured again only when the row count gains or loses a digit.
#include <QWidget>

class QStyleOptionHeader;

namespace ui {

class DataGrid;

class RowNumberHeader : public QWidget {
    Q_OBJECT
public:
    explicit RowNumberHeader(DataGrid& grid);

    QSize sizeHint() const override;
    // The corner's height: the column captions' height.
    void setCornerHeight(int height);
    int cornerHeight() const { return m_cornerHeight; }
    // Moves the numbers shown by dy pixels, as the grid moved its rows.
    void scrollRows(int dy);
    // Paints again the numbers of the rows from first to last, as far as they are in sight.
    void updateRows(int first, int last);

signals:
    void rowPressed(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStyleOptionHeader sectionOption(int row) const;
    QRect rowsArea() const;

    DataGrid& m_grid;
    int m_cornerHeight = 0;
    mutable QSize m_measured;
    mutable int m_measuredDigits = 0;
};

} // namespace ui
