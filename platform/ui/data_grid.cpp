#include "platform/ui/data_grid.h"

#include "platform/core/locale_number.h"
#include "platform/core/user_locale.h"
#include "platform/ui/row_number_header.h"
#include "platform/ui/thumb_scroll_bar.h"
#include "platform/ui/twips.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace ui {

namespace {

// A value in a column without a format shows as the user's formats write it: dates by the short
// date format (with the time when there is one), numbers with the locale's decimal separator.
QVariant unformatted(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return rt::GeneralDateText(value.toDateTime());
    case QMetaType::QDate:
        return rt::ShortDateText(value.toDate());
    case QMetaType::Double:
    case QMetaType::Float:
        return LocaleNumber::toText(value.toDouble());
    default:
        return value;
    }
}

} // namespace

QVariant GridColumnsModel::data(const QModelIndex& index, int role) const {
    const QVariant value = QIdentityProxyModel::data(index, role);
    if (role != Qt::DisplayRole || index.column() >= static_cast<int>(columnOfSource.size()) ||
        value.isNull())
        return value;
    const int column = columnOfSource[index.column()];
    if (column < 0)
        return value;
    if (columns[column].format.isEmpty() || !formatter)
        return unformatted(value);
    return formatter(value, columns[column].format);
}

QVariant GridColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole &&
        section < static_cast<int>(columnOfSource.size()) && columnOfSource[section] >= 0)
        return columns[columnOfSource[section]].caption;
    return QIdentityProxyModel::headerData(section, orientation, role);
}

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
    setVerticalHeader(new RowNumberHeader(this));
    setVerticalScrollBar(new ThumbScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new ThumbScrollBar(Qt::Horizontal, this));
    disconnect(verticalHeader(), &QHeaderView::sectionCountChanged, this, nullptr);
    connect(verticalHeader(), &QHeaderView::sectionCountChanged, this, &DataGrid::rowsCounted);
    // The scroll area lays its children out again, queued, after every range change of a scroll
    // bar, and raising them there repaints both scroll bars and all beneath them. A grid that
    // grows by a row per weighing needs that only when its vertical scroll bar appears or goes.
    if (disconnect(verticalScrollBar(), SIGNAL(rangeChanged(int, int)), this,
                   SLOT(_q_showOrHideScrollBars())))
        connect(verticalScrollBar(), &QScrollBar::rangeChanged, this,
                &DataGrid::verticalRangeChanged);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setStretchLastSection(true);
    connect(this, &QTableView::clicked, this, &DataGrid::Click);
    connect(this, &QTableView::doubleClicked, this, &DataGrid::DblClick);
    connect(&m_columns, &QAbstractItemModel::modelReset, this, &DataGrid::matchColumns);
    connect(&m_columns, &QAbstractItemModel::columnsInserted, this, &DataGrid::matchColumns);
    setModel(&m_columns);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::RowColChange);
}

void DataGrid::AddColumn(const QString& caption, const QString& dataField, const QString& format,
                         int widthTwips) {
    m_columns.columns.push_back({caption, dataField, format, widthTwips});
    matchColumns();
}

void DataGrid::setColumnCaption(int index, const QString& caption) {
    m_columns.columns.at(index).caption = caption;
    horizontalHeader()->viewport()->update();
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
        bottom = m_columns.rowCount() - 1;
    return bottom - top + 1;
}

// Rows added below a view the rows already overflow are not in sight. Unless the row header must
// grow, only the vertical scroll bar follows; the table's own handling would lay the whole view out
// again and repaint it, scroll bars and headers included, for every added row.
void DataGrid::rowsCounted(int oldCount, int newCount) {
    QHeaderView* rows = verticalHeader();
    const int headerWidth =
        std::clamp(rows->sizeHint().width(), rows->minimumWidth(), rows->maximumWidth());
    QScrollBar* bar = verticalScrollBar();
    if (newCount < oldCount || rows->isHidden() || headerWidth != rows->width() ||
        verticalScrollMode() != ScrollPerItem || bar->maximum() == 0) {
        rowCountChanged(oldCount, newCount);
        return;
    }
    const bool atEnd = bar->value() == bar->maximum();
    const int shown = rowsFittingAtEnd();
    bar->setRange(0, newCount - shown);
    bar->setPageStep(shown);
    // At the end the last row sits at the bottom of the view; with rows below it the rows are
    // placed from the top again. Scrolling by whole rows, the table takes the new place from the
    // scroll bar whatever the distance it is given.
    if (atEnd)
        scrollContentsBy(0, 1);
}

void DataGrid::verticalRangeChanged(int minimum, int maximum) {
    const bool scrolls = minimum < maximum;
    if (scrolls == m_rowsScroll)
        return;
    m_rowsScroll = scrolls;
    QMetaObject::invokeMethod(this, "_q_showOrHideScrollBars", Qt::QueuedConnection);
}

// How many of the last rows fit in the view, at least one, as the table counts them for its
// scroll bar when it scrolls by whole rows.
int DataGrid::rowsFittingAtEnd() const {
    const QHeaderView* rows = verticalHeader();
    int fitting = 0;
    for (int height = 0, row = rows->count() - 1; row >= 0; --row) {
        height += rows->sectionSize(rows->logicalIndex(row));
        if (height > viewport()->height())
            break;
        ++fitting;
    }
    return std::max(fitting, 1);
}

// Shows the source columns named by the grid's columns, in the grid's order; hides the rest.
void DataGrid::matchColumns() {
    const QAbstractItemModel* source = m_columns.sourceModel();
    const int sourceColumns = source != nullptr ? source->columnCount() : 0;
    m_columns.columnOfSource.assign(sourceColumns, -1);
    QHeaderView* header = horizontalHeader();
    int visual = 0;
    for (int column = 0; column < ColumnCount(); ++column) {
        for (int s = 0; s < sourceColumns; ++s) {
            const QString field = source->headerData(s, Qt::Horizontal).toString();
            if (m_columns.columnOfSource[s] < 0 &&
                field.compare(m_columns.columns[column].dataField, Qt::CaseInsensitive) == 0) {
                m_columns.columnOfSource[s] = column;
                header->moveSection(header->visualIndex(s), visual++);
                if (m_columns.columns[column].width > 0)
                    header->resizeSection(s, twipsToPixels(m_columns.columns[column].width));
                break;
            }
        }
    }
    for (int s = 0; s < sourceColumns; ++s)
        header->setSectionHidden(s, m_columns.columnOfSource[s] < 0 && ColumnCount() > 0);
}

} // namespace ui
