#include "platform/ui/data_grid.h"

#include "platform/ui/accessible_grid.h"
#include "platform/ui/row_number_header.h"
#include "platform/ui/thumb_scroll_bar.h"
#include "platform/ui/twips.h"

#include <QEvent>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace ui {

DataGrid::DataGrid(QWidget* parent)
    : QAbstractItemView(parent), m_columnHeader(new QHeaderView(Qt::Horizontal, this)),
      m_rowHeader(new RowNumberHeader(*this)), m_rowHeight(fontMetrics().height() + 4) {
    setModel(&m_columns);
    setVerticalScrollBar(new ThumbScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new ThumbScrollBar(Qt::Horizontal, this));
    // The scroll area lays its children out again, queued, after every range change of a scroll
    // bar, and raising them there repaints both scroll bars and all beneath them. A grid that
    // grows by a row per weighing needs that only when its vertical scroll bar appears or goes.
    if (disconnect(verticalScrollBar(), SIGNAL(rangeChanged(int, int)), this,
                   SLOT(_q_showOrHideScrollBars())))
        connect(verticalScrollBar(), &QScrollBar::rangeChanged, this,
                &DataGrid::verticalRangeChanged);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(true);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);

    m_columnHeader->setModel(&m_columns);
    m_columnHeader->setSelectionModel(selectionModel());
    m_columnHeader->setSectionsClickable(true);
    m_columnHeader->setHighlightSections(true);
    m_columnHeader->setStretchLastSection(true);
    connect(m_columnHeader, &QHeaderView::sectionResized, this, &DataGrid::relayout);
    connect(m_columnHeader, &QHeaderView::sectionMoved, this, &DataGrid::relayout);
    connect(m_columnHeader, &QHeaderView::sectionCountChanged, this, &DataGrid::relayout);
    connect(m_columnHeader, &QHeaderView::geometriesChanged, this, &DataGrid::relayout);
    // A row's number pressed makes the row current from its first column shown.
    connect(m_rowHeader, &RowNumberHeader::rowPressed, this, [this](int row) {
        setCurrentIndex(m_columns.index(row, m_columnHeader->logicalIndexAt(0)));
    });

    connect(this, &QAbstractItemView::clicked, this, &DataGrid::Click);
    connect(this, &QAbstractItemView::doubleClicked, this, &DataGrid::DblClick);
    connect(&m_columns, &QAbstractItemModel::modelReset, this, &DataGrid::matchColumns);
    connect(&m_columns, &QAbstractItemModel::columnsInserted, this, &DataGrid::matchColumns);
    connect(&m_columns, &QAbstractItemModel::modelReset, this, &DataGrid::relayout);
    connect(&m_columns, &QAbstractItemModel::rowsRemoved, this, &DataGrid::relayout);
    connect(&m_columns, &QAbstractItemModel::rowsMoved, this, &DataGrid::relayout);
    connect(&m_columns, &QAbstractItemModel::layoutChanged, this, &DataGrid::relayout);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::RowColChange);
}

// The window closes only after this part of the grid is gone, and the column captions report their
// geometry when it hides them: nothing may reach the grid's layout by then.
DataGrid::~DataGrid() {
    disconnect(m_columnHeader, nullptr, this, nullptr);
}

void DataGrid::AddColumn(const QString& caption, const QString& dataField, const QString& format,
                         int widthTwips) {
    m_columns.columns.push_back({caption, dataField, format, widthTwips});
    matchColumns();
}

void DataGrid::setColumnCaption(int index, const QString& caption) {
    m_columns.columns.at(index).caption = caption;
    m_columnHeader->viewport()->update();
}

void DataGrid::setColumnFormat(int index, const QString& format) {
    m_columns.columns.at(index).format = format;
    viewport()->update();
}

void DataGrid::setFormatter(GridFormatter formatter) {
    m_columns.formatter = std::move(formatter);
    viewport()->update();
}

void DataGrid::setDataSource(QAbstractItemModel* model) {
    m_columns.setSourceModel(model);
    matchColumns();
}

void DataGrid::setRow(int row) {
    setCurrentIndex(m_columns.index(row, currentIndex().isValid() ? currentIndex().column() : 0));
}

int DataGrid::VisibleRows() const {
    const int top = rowAt(0);
    if (top < 0)
        return 0;
    int bottom = rowAt(viewport()->height() - 1);
    if (bottom < 0)
        bottom = rowCount() - 1;
    return bottom - top + 1;
}

int DataGrid::columnWidth(int column) const {
    return m_columnHeader->sectionSize(column);
}

int DataGrid::rowAt(int y) const {
    const qint64 content = qint64(y) + verticalOffset();
    if (content < 0)
        return -1;
    const qint64 row = content / m_rowHeight;
    return row < rowCount() ? static_cast<int>(row) : -1;
}

int DataGrid::rowTop(int row) const {
    return row * m_rowHeight - verticalOffset();
}

// A cell's rectangle leaves its right and bottom pixel to the grid lines.
QRect DataGrid::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != &m_columns || isIndexHidden(index))
        return {};
    return {m_columnHeader->sectionViewportPosition(index.column()), rowTop(index.row()),
            columnWidth(index.column()) - 1, m_rowHeight - 1};
}

// Scrolls by whole rows until the row is in sight: to the top when it lies above, to the bottom
// when below; the column scrolls by pixels into sight.
void DataGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.model() != &m_columns || isIndexHidden(index))
        return;
    const int height = viewport()->height();
    const int top = rowTop(index.row());
    if (hint == EnsureVisible && (top < 0 || m_rowHeight > height))
        hint = PositionAtTop;
    else if (hint == EnsureVisible && top + m_rowHeight > height)
        hint = PositionAtBottom;
    if (hint == PositionAtTop)
        verticalScrollBar()->setValue(index.row());
    else if (hint == PositionAtBottom || hint == PositionAtCenter)
        verticalScrollBar()->setValue(index.row() + 1 -
                                      rowsFitting(hint == PositionAtCenter ? height / 2 : height));

    const int width = viewport()->width();
    const int left = m_columnHeader->sectionPosition(index.column());
    const int cellWidth = columnWidth(index.column());
    QScrollBar* columns = horizontalScrollBar();
    if (hint == PositionAtCenter)
        columns->setValue(left - (width - cellWidth) / 2);
    else if (left < columns->value() || cellWidth > width)
        columns->setValue(left);
    else if (left + cellWidth > columns->value() + width)
        columns->setValue(left + cellWidth - width);
}

QModelIndex DataGrid::indexAt(const QPoint& point) const {
    const int row = rowAt(point.y());
    const int column = m_columnHeader->logicalIndexAt(point.x());
    if (row < 0 || column < 0)
        return {};
    return m_columns.index(row, column);
}

// The cell a key moves to: arrows by one, pages by a view's height, Home and End to the row's
// ends (with Ctrl to the first and last row), Tab along the row and on to the next.
QModelIndex DataGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const int count = rowCount();
    const int first = visibleColumn(0, 1);
    const int last = visibleColumn(m_columnHeader->count() - 1, -1);
    if (count == 0 || first < 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return m_columns.index(0, m_columnHeader->logicalIndex(first));
    int row = current.row();
    int visual = m_columnHeader->visualIndex(current.column());
    const bool toTableEnd = modifiers.testFlag(Qt::ControlModifier);
    switch (cursorAction) {
    case MoveUp:
        row = std::max(row - 1, 0);
        break;
    case MoveDown:
        row = std::min(row + 1, count - 1);
        break;
    case MovePageUp: {
        const int above = rowAt(visualRect(current).bottom() - viewport()->height());
        row = above < 0 ? 0 : above;
        break;
    }
    case MovePageDown: {
        const int below = rowAt(visualRect(current).top() + viewport()->height());
        row = below < 0 ? count - 1 : below;
        break;
    }
    case MoveHome:
        visual = first;
        row = toTableEnd ? 0 : row;
        break;
    case MoveEnd:
        visual = last;
        row = toTableEnd ? count - 1 : row;
        break;
    case MoveLeft:
        visual = visual > first ? visibleColumn(visual - 1, -1) : visual;
        break;
    case MoveRight:
        visual = visual < last ? visibleColumn(visual + 1, 1) : visual;
        break;
    case MoveNext:
        if (visual < last)
            visual = visibleColumn(visual + 1, 1);
        else {
            visual = first;
            row = row == count - 1 ? 0 : row + 1;
        }
        break;
    case MovePrevious:
        if (visual > first)
            visual = visibleColumn(visual - 1, -1);
        else {
            visual = last;
            row = row == 0 ? count - 1 : row - 1;
        }
        break;
    }
    return m_columns.index(row, m_columnHeader->logicalIndex(visual));
}

// The first column shown from a visual place on, stepping by step; -1 for none.
int DataGrid::visibleColumn(int visual, int step) const {
    for (; visual >= 0 && visual < m_columnHeader->count(); visual += step)
        if (!m_columnHeader->isSectionHidden(m_columnHeader->logicalIndex(visual)))
            return visual;
    return -1;
}

int DataGrid::horizontalOffset() const {
    return horizontalScrollBar()->value();
}

// Scrolled by whole rows; at the end of its range the view shows the last row at its bottom.
int DataGrid::verticalOffset() const {
    const QScrollBar* rows = verticalScrollBar();
    if (rows->maximum() > 0 && rows->value() == rows->maximum())
        return std::max(rowCount() * m_rowHeight - viewport()->height(), 0);
    return rows->value() * m_rowHeight;
}

bool DataGrid::isIndexHidden(const QModelIndex& index) const {
    return m_columnHeader->isSectionHidden(index.column());
}

void DataGrid::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    const QRect area = rect.normalized();
    const QModelIndex topLeft = indexAt(area.topLeft());
    const QModelIndex bottomRight = indexAt(area.bottomRight());
    if (topLeft.isValid() && bottomRight.isValid())
        selectionModel()->select(QItemSelection(topLeft, bottomRight), command);
}

QRegion DataGrid::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const QRect shown = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid())
            continue;
        // Only the part of the range in sight; a range wholly out of sight adds nothing.
        const int top = std::max(rowTop(range.top()), 0);
        const int bottom = std::min(rowTop(range.bottom()) + m_rowHeight, shown.height());
        if (top < bottom)
            region += QRect(0, top, shown.width(), bottom - top);
    }
    return region;
}

// Places the row header left of the rows and the column captions above them, with the corner
// between; sets the scroll ranges.
void DataGrid::updateGeometries() {
    if (m_layingOut)
        return;
    m_layingOut = true;
    const int rowHeaderWidth = m_rowHeader->sizeHint().width();
    const int captionsHeight =
        std::clamp(m_columnHeader->sizeHint().height(), m_columnHeader->minimumHeight(),
                   m_columnHeader->maximumHeight());
    setViewportMargins(rowHeaderWidth, captionsHeight, 0, 0);
    const QRect rows = viewport()->geometry();
    m_rowHeader->setCornerHeight(captionsHeight);
    m_rowHeader->setGeometry(rows.left() - rowHeaderWidth, rows.top() - captionsHeight,
                             rowHeaderWidth, rows.height() + captionsHeight);
    m_columnHeader->setGeometry(rows.left(), rows.top() - captionsHeight, rows.width(),
                                captionsHeight);
    updateScrollRanges();
    m_layingOut = false;
    QAbstractItemView::updateGeometries();
}

// The vertical scroll bar counts rows, its range ending where the last rows fill the view; the
// horizontal one counts pixels.
void DataGrid::updateScrollRanges() {
    const int fitting = rowsFitting(viewport()->height());
    QScrollBar* rows = verticalScrollBar();
    rows->setSingleStep(1);
    rows->setPageStep(fitting);
    rows->setRange(0, std::max(rowCount() - fitting, 0));
    const int width = viewport()->width();
    QScrollBar* columns = horizontalScrollBar();
    columns->setSingleStep(std::max(width / 10, 2));
    columns->setPageStep(width);
    columns->setRange(0, std::max(m_columnHeader->length() - width, 0));
    m_columnHeader->setOffset(columns->value());
    showVerticalOffset();
}

// How many whole rows a height shows, at least one.
int DataGrid::rowsFitting(int height) const {
    return std::max(height / m_rowHeight, 1);
}

// Moves what the view and the row header show to the vertical offset now due. The pixels already
// painted move with it; only the rows scrolled into sight are painted.
void DataGrid::showVerticalOffset() {
    const int offset = verticalOffset();
    const int dy = m_shownOffset - offset;
    if (dy == 0)
        return;
    m_shownOffset = offset;
    viewport()->scroll(0, dy);
    m_rowHeader->scrollRows(dy);
}

void DataGrid::scrollContentsBy(int dx, int dy) {
    if (dx != 0) {
        m_columnHeader->setOffset(horizontalScrollBar()->value());
        viewport()->scroll(dx, 0);
    }
    if (dy != 0)
        showVerticalOffset();
}

void DataGrid::relayout() {
    updateGeometries();
    viewport()->update();
    m_rowHeader->update();
}

void DataGrid::verticalRangeChanged(int minimum, int maximum) {
    const bool scrolls = minimum < maximum;
    if (scrolls == m_rowsScroll)
        return;
    m_rowsScroll = scrolls;
    QMetaObject::invokeMethod(this, "_q_showOrHideScrollBars", Qt::QueuedConnection);
}

// Rows added follow the scroll bar and repaint only where they show, from the first added row
// down; the rest of the view stays as it is unless the row header must grow.
void DataGrid::rowsInserted(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsInserted(parent, start, end);
    if (parent.isValid())
        return;
    // A hidden grid lays itself out once, when it is shown.
    if (!isVisible()) {
        scheduleDelayedItemsLayout();
        return;
    }
    if (m_rowHeader->sizeHint().width() != m_rowHeader->width()) {
        relayout();
        return;
    }
    updateScrollRanges();
    const int top = rowTop(start);
    if (top < viewport()->height())
        viewport()->update(0, top, viewport()->width(), viewport()->height() - top);
    // The row above was the last one, drawn as the header's end.
    m_rowHeader->updateRows(std::max(start - 1, 0), rowCount() - 1);
}

void DataGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    for (const QItemSelection* rows : {&selected, &deselected})
        for (const QItemSelectionRange& range : *rows)
            m_rowHeader->updateRows(range.top(), range.bottom());
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    if (hasFocus())
        announceCurrentCell(*this);
}

void DataGrid::changeEvent(QEvent* event) {
    QAbstractItemView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_rowHeight = fontMetrics().height() + 4;
        relayout();
    }
}

void DataGrid::paintEvent(QPaintEvent* event) {
    const int count = rowCount();
    const int lastVisual = visibleColumn(m_columnHeader->count() - 1, -1);
    if (count == 0 || lastVisual < 0)
        return;
    const QRect cells(QPoint(-horizontalOffset(), rowTop(0)),
                      QPoint(m_columnHeader->length() - horizontalOffset() - 1,
                             rowTop(count - 1) + m_rowHeight - 1));
    const QRect dirty = event->rect() & cells;
    if (dirty.isEmpty())
        return;
    const int firstRow = rowAt(dirty.top());
    const int lastRow = rowAt(dirty.bottom());
    const int firstColumn = std::max(m_columnHeader->visualIndexAt(dirty.left()), 0);
    int lastColumn = m_columnHeader->visualIndexAt(dirty.right());
    if (lastColumn < 0)
        lastColumn = lastVisual;

    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.showDecorationSelected = true;
    // A text wider than its cell breaks at a word and shows what fits in the row's height.
    option.features |= QStyleOptionViewItem::WrapText;
    const QItemSelectionModel* selection = selectionModel();
    const QModelIndex current = currentIndex();
    const bool focused = hasFocus() || viewport()->hasFocus();
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int visual = visibleColumn(firstColumn, 1); visual >= 0 && visual <= lastColumn;
             visual = visibleColumn(visual + 1, 1)) {
            const int column = m_columnHeader->logicalIndex(visual);
            const QModelIndex index = m_columns.index(row, column);
            QStyleOptionViewItem cell = option;
            cell.rect = visualRect(index);
            if (selection->isSelected(index))
                cell.state |= QStyle::State_Selected;
            if (cell.state.testFlag(QStyle::State_Enabled)) {
                const bool enabled = m_columns.flags(index).testFlag(Qt::ItemIsEnabled);
                cell.state.setFlag(QStyle::State_Enabled, enabled);
                cell.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
            }
            if (focused && index == current)
                cell.state |= QStyle::State_HasFocus;
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &cell, &painter, this);
            itemDelegateForIndex(index)->paint(&painter, cell, index);
        }
    }
    paintGridLines(painter, option, dirty, {firstRow, lastRow}, {firstColumn, lastColumn});
}

// The lines below each row and right of each column, within the cells' area; rows and columns
// are given first and last, columns by their place on screen.
void DataGrid::paintGridLines(QPainter& painter, const QStyleOptionViewItem& option,
                              const QRect& cells, std::pair<int, int> rows,
                              std::pair<int, int> columns) const {
    const auto color =
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this));
    painter.setPen(QPen(QColor::fromRgba(color), 1, Qt::SolidLine));
    for (int row = rows.first; row <= rows.second; ++row) {
        const int y = rowTop(row) + m_rowHeight - 1;
        painter.drawLine(cells.left(), y, cells.right(), y);
    }
    for (int visual = visibleColumn(columns.first, 1); visual >= 0 && visual <= columns.second;
         visual = visibleColumn(visual + 1, 1)) {
        const int column = m_columnHeader->logicalIndex(visual);
        const int x = m_columnHeader->sectionViewportPosition(column) + columnWidth(column) - 1;
        painter.drawLine(x, cells.top(), x, cells.bottom());
    }
}

// Shows the source columns named by the grid's columns, in the grid's order; hides the rest.
void DataGrid::matchColumns() {
    const QAbstractItemModel* source = m_columns.sourceModel();
    const int sourceColumns = source != nullptr ? source->columnCount() : 0;
    m_columns.columnOfSource.assign(sourceColumns, -1);
    int visual = 0;
    for (int column = 0; column < ColumnCount(); ++column) {
        for (int s = 0; s < sourceColumns; ++s) {
            const QString field = source->headerData(s, Qt::Horizontal).toString();
            if (m_columns.columnOfSource[s] < 0 &&
                field.compare(m_columns.columns[column].dataField, Qt::CaseInsensitive) == 0) {
                m_columns.columnOfSource[s] = column;
                m_columnHeader->moveSection(m_columnHeader->visualIndex(s), visual++);
                if (m_columns.columns[column].width > 0)
                    m_columnHeader->resizeSection(s,
                                                  twipsToPixels(m_columns.columns[column].width));
                break;
            }
        }
    }
    for (int s = 0; s < sourceColumns; ++s)
        m_columnHeader->setSectionHidden(s, m_columns.columnOfSource[s] < 0 && ColumnCount() > 0);
}

} // namespace ui
