/*
 * Draws the column of row numbers beside a DataGrid, with a blank corner above it. It keeps no
 * rows of its own: positions, count, header texts and selection are read from the grid at each
 * use, so the grid must outlive it and tell it to scroll or repaint. The grid's row positions
 * start below the corner, so m_cornerHeight is added to go from grid to widget coordinates and
 * subtracted to go back. Painting and measuring share sectionOption, and a left press on a row is
 * reported through rowPressed.
 */
#include "platform/ui/row_number_header.h"

#include "platform/ui/data_grid.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

namespace ui {

RowNumberHeader::RowNumberHeader(DataGrid& grid) : QWidget(&grid), m_grid(grid) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

QSize RowNumberHeader::sizeHint() const {
    const int count = m_grid.model()->rowCount();
    if (count == 0)
        return {0, 0};
    const auto digits = static_cast<int>(QString::number(count).size());
    // The size is kept until the number of digits changes: going from 10 to 99 rows measures
    // nothing new, while row 100 does. A font or style change clears m_measured and forces a new
    // measurement too.
    if (digits != m_measuredDigits || !m_measured.isValid()) {
        // Measured in bold, the font of the selected row's number.
        QFont bold = font();
        bold.setBold(true);
        const auto measure = [&](int row) {
            QStyleOptionHeader option = sectionOption(row);
            option.fontMetrics = QFontMetrics(bold);
            return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
        };
        // The first and last rows can differ in text width and in section position, so the larger
        // of both is taken in each direction.
        m_measured = measure(0).expandedTo(measure(count - 1));
        m_measuredDigits = digits;
    }
    return m_measured;
}

void RowNumberHeader::setCornerHeight(int height) {
    if (height == m_cornerHeight)
        return;
    m_cornerHeight = height;
    update();
}

void RowNumberHeader::scrollRows(int dy) {
    // Scrolling is limited to the rows area, so the corner's pixels stay where they are.
    scroll(0, dy, rowsArea());
}

void RowNumberHeader::updateRows(int first, int last) {
    // With a corner of 20 and rows of 18, rows 2 and 3 at grid tops 36 and 54 give 56 to 92. The
    // intersection below keeps a row partly scrolled out from repainting the corner.
    const int top = m_cornerHeight + m_grid.rowTop(first);
    const int bottom = m_cornerHeight + m_grid.rowTop(last) + m_grid.rowHeight();
    update(rowsArea() & QRect(0, top, width(), bottom - top));
}

// The corner is painted last, over the part of a row scrolled out at the top: the style sets its
// own clip for each section. The style also leaves the selected row's bold font on the painter, so
// each section is painted on a painter saved before.
void RowNumberHeader::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const auto paintSection = [&](const QStyleOptionHeader& option) {
        painter.save();
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
        painter.restore();
    };
    const QRect dirty = event->rect() & rowsArea();
    // When only the corner needs painting the rows area is empty, and -1 skips the loop.
    const int first = dirty.isEmpty() ? -1 : m_grid.rowAt(dirty.top() - m_cornerHeight);
    if (first >= 0) {
        int last = m_grid.rowAt(dirty.bottom() - m_cornerHeight);
        // No row at the lower edge means the area reaches below the last row, so painting stops at
        // that row.
        if (last < 0)
            last = m_grid.model()->rowCount() - 1;
        for (int row = first; row <= last; ++row) {
            QStyleOptionHeader option = sectionOption(row);
            option.rect =
                QRect(0, m_cornerHeight + m_grid.rowTop(row), width(), m_grid.rowHeight());
            paintSection(option);
        }
    }
    if (event->rect().top() < m_cornerHeight) {
        QStyleOptionHeader corner;
        corner.initFrom(this);
        corner.rect = QRect(0, 0, width(), m_cornerHeight);
        corner.position = QStyleOptionHeader::OnlyOneSection;
        paintSection(corner);
    }
}

void RowNumberHeader::mousePressEvent(QMouseEvent* event) {
    const int y = event->position().toPoint().y() - m_cornerHeight;
    // A press on the corner has a negative y and must not reach rowAt, where it could match a row
    // scrolled partly under the corner.
    const int row = y >= 0 ? m_grid.rowAt(y) : -1;
    if (event->button() == Qt::LeftButton && row >= 0)
        emit rowPressed(row);
}

void RowNumberHeader::changeEvent(QEvent* event) {
    // An invalid size makes the next sizeHint measure again, even with the same number of digits.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_measured = QSize();
    QWidget::changeEvent(event);
}

// A row's section as a vertical header draws it: raised, its number at the left, pressed in when
// the row is selected.
QStyleOptionHeader RowNumberHeader::sectionOption(int row) const {
    QStyleOptionHeader option;
    option.initFrom(this);
    // Assigned, not added: this drops the state flags initFrom took from the widget, such as focus
    // or mouse-over, so each section shows just the flags set here.
    option.state = QStyle::State_Raised;
    if (isEnabled())
        option.state |= QStyle::State_Enabled;
    if (window()->isActiveWindow())
        option.state |= QStyle::State_Active;
    const QItemSelectionModel* selection = m_grid.selectionModel();
    if (selection != nullptr && selection->isRowSelected(row, QModelIndex()))
        option.state |= QStyle::State_On | QStyle::State_Sunken;
    option.orientation = Qt::Vertical;
    option.section = row;
    option.text = m_grid.model()->headerData(row, Qt::Vertical).toString();
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.iconAlignment = Qt::AlignVCenter;
    const int last = m_grid.model()->rowCount() - 1;
    // A single row is tested first, as it is both the first and the last. With five rows, row 0 is
    // Beginning, row 4 is End and rows 1 to 3 are Middle.
    option.position = last == 0     ? QStyleOptionHeader::OnlyOneSection
                      : row == 0    ? QStyleOptionHeader::Beginning
                      : row == last ? QStyleOptionHeader::End
                                    : QStyleOptionHeader::Middle;
    return option;
}

QRect RowNumberHeader::rowsArea() const {
    return {0, m_cornerHeight, width(), height() - m_cornerHeight};
}

} // namespace ui
