/*
 * Draws a table of numbers as lines over row labels. The table comes from setChartData or from a
 * bound model through readModel; both paths end in setTable, which replaces labels and values
 * together and calls redraw. redraw fits the line objects to the number of value lists, refills
 * their points and then places both axes. The axis setters store their value and place only their
 * own axis again, so they can be called in any order, before or after the data arrives.
 */
#include "platform/ui/chart.h"

#include "platform/core/user_locale.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/twips.h"

#include <QAbstractItemModel>
#include <QCategoryAxis>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The values first, then the limit lines, each in a colour of its own.
const QColor kSeriesColours[] = {QColor(0, 70, 160), QColor(200, 30, 30), QColor(0, 140, 60),
                                 QColor(160, 100, 0), QColor(110, 0, 140)};

// Colours repeat after the fifth series: index 5 gets the colour of index 0.
QColor seriesColour(std::size_t series) {
    return kSeriesColours[series % std::size(kSeriesColours)];
}

// The decimals that tell ticks a step apart: 0.002 needs 3, 0.5 needs 1, 2 needs none.
int decimalsFor(double step) {
    constexpr int kMostDecimals = 10;
    // Written as a negation so that a NaN step also gives no decimals.
    if (!(step > 0))
        return 0;
    // For 0.02 the negated logarithm is about 1.7, rounded up to 2. The small 1e-9 keeps a step
    // such as 0.001 from gaining a decimal when its logarithm lands a hair above 3.
    return std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, kMostDecimals);
}

} // namespace

Chart::Chart(QWidget* parent)
    : QChartView(parent), m_valueAxis(new QValueAxis), m_categoryAxis(new QCategoryAxis) {
    setRenderHint(QPainter::Antialiasing);
    // A series repaints only its own bounds, which the markers at its ends reach past: a redraw
    // left pieces of old markers there. The whole chart is painted afresh instead.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    QChart* drawing = chart();
    drawing->legend()->hide();
    drawing->setMargins(QMargins(4, 4, 4, 4));
    drawing->setBackgroundRoundness(0);
    // The value labels are written by the chart's locale, which follows the user's.
    drawing->setLocalizeNumbers(true);
    // Each label stands at its row's own position; by default the axis centres it in the span
    // between two categories.
    m_categoryAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The chart takes ownership of both axes, and they must belong to it before redraw attaches a
    // series to them.
    drawing->addAxis(m_categoryAxis, Qt::AlignBottom);
    drawing->addAxis(m_valueAxis, Qt::AlignLeft);
    redraw();
}

void Chart::setChartData(const std::vector<QVariantList>& rows) {
    // Unbound first, or the next change in the old model would overwrite this table.
    setDataSource(nullptr);
    std::vector<QString> labels;
    std::vector<std::vector<double>> values;
    for (const QVariantList& row : rows) {
        labels.push_back(row.isEmpty() ? QString() : row.front().toString());
        // The widest row sets the number of series: rows of 3 and 2 columns give two series. The
        // max keeps an empty row from turning -1 into a huge unsigned size.
        if (values.size() < static_cast<std::size_t>(std::max<qsizetype>(row.size() - 1, 0)))
            values.resize(static_cast<std::size_t>(row.size() - 1));
    }
    // Cells that a short row lacks stay 0.
    for (auto& series : values)
        series.assign(rows.size(), 0.0);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (qsizetype c = 1; c < rows[r].size(); ++c)
            values[static_cast<std::size_t>(c - 1)][r] = rows[r][c].toDouble();
    setTable(std::move(labels), std::move(values));
}

void Chart::setDataSource(QAbstractItemModel* model) {
    // Drops every connection from the old model; binding the same model twice would otherwise read
    // it twice per change.
    if (m_model != nullptr)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    // Unbinding keeps the last table on screen.
    if (model == nullptr)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, &Chart::readModel);
    connect(model, &QAbstractItemModel::layoutChanged, this, &Chart::readModel);
    connect(model, &QAbstractItemModel::rowsInserted, this, &Chart::readModel);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &Chart::readModel);
    connect(model, &QAbstractItemModel::dataChanged, this, &Chart::readModel);
    readModel();
}

void Chart::readModel() {
    // The pointer turns null by itself when the model is destroyed.
    if (m_model == nullptr)
        return;
    const int rows = m_model->rowCount();
    const int columns = m_model->columnCount();
    std::vector<QString> labels(static_cast<std::size_t>(rows));
    // Column 0 holds the labels, so there is one series fewer than columns, and none for a model
    // without columns.
    std::vector<std::vector<double>> values(static_cast<std::size_t>(std::max(columns - 1, 0)),
                                            std::vector<double>(labels.size(), 0.0));
    for (int r = 0; r < rows; ++r) {
        labels[static_cast<std::size_t>(r)] = m_model->index(r, 0).data().toString();
        for (int c = 1; c < columns; ++c)
            values[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(r)] =
                m_model->index(r, c).data().toDouble();
    }
    setTable(std::move(labels), std::move(values));
}

void Chart::setTable(std::vector<QString> labels, std::vector<std::vector<double>> values) {
    m_labels = std::move(labels);
    m_values = std::move(values);
    redraw();
}

double Chart::value(int row, int series) const {
    // A row or series out of range throws std::out_of_range; a negative one does too, as the cast
    // makes it huge.
    return m_values.at(static_cast<std::size_t>(series)).at(static_cast<std::size_t>(row));
}

void Chart::redraw() {
    QChart* drawing = chart();
    // Line objects are reused between redraws; only surplus ones go and missing ones are made, so
    // m_series[s] draws m_values[s]. removeSeries hands ownership back, hence the delete.
    while (m_series.size() > m_values.size()) {
        drawing->removeSeries(m_series.back());
        delete m_series.back();
        m_series.pop_back();
    }
    while (m_series.size() < m_values.size()) {
        auto* series = new QLineSeries;
        const std::size_t index = m_series.size();
        QPen pen(seriesColour(index));
        pen.setWidthF(index == 0 ? 1.5 : 2);
        if (index != 0)
            pen.setStyle(Qt::DashLine);
        series->setPen(pen);
        series->setPointsVisible(index == 0);
        series->setMarkerSize(5);
        // The series must be in the chart before an axis can be attached to it.
        drawing->addSeries(series);
        series->attachAxis(m_categoryAxis);
        series->attachAxis(m_valueAxis);
        m_series.push_back(series);
    }
    for (std::size_t s = 0; s < m_values.size(); ++s) {
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(m_values[s].size()));
        // The row number is the x position, which placeCategoryAxis relies on when it places the
        // labels.
        for (std::size_t r = 0; r < m_values[s].size(); ++r)
            points.append(QPointF(static_cast<double>(r), m_values[s][r]));
        // Replaces the points in one go, with one change signal instead of one per point.
        m_series[s]->replace(points);
    }
    placeValueAxis();
    placeCategoryAxis();
}

void Chart::setValueAutoScale(bool on) {
    m_autoScale = on;
    placeValueAxis();
}

void Chart::setMajorDivision(int divisions) {
    m_majorDivision = divisions;
    placeValueAxis();
}

void Chart::setValueMinimum(double value) {
    m_minimum = value;
    placeValueAxis();
}

void Chart::setValueMaximum(double value) {
    m_maximum = value;
    placeValueAxis();
}

void Chart::setValueDecimals(int decimals) {
    m_valueDecimals = decimals;
    placeValueAxis();
}

double Chart::shownMinimum() const {
    return m_valueAxis->min();
}

double Chart::shownMaximum() const {
    return m_valueAxis->max();
}

void Chart::placeValueAxis() {
    // A fixed scale needs a range to draw in; without one (nothing stored yet, or minimum and
    // maximum equal) the axis scales itself.
    if (!m_autoScale && m_maximum > m_minimum) {
        m_valueAxis->setRange(m_minimum, m_maximum);
        // Divisions lie between ticks, so 5 divisions need 6 ticks. The lower clamp keeps the two
        // ticks an axis must have.
        m_valueAxis->setTickCount(std::clamp(m_majorDivision, 1, 100) + 1);
        labelValueAxis();
        return;
    }
    double low = 0;
    double high = 0;
    bool any = false;
    for (const auto& series : m_values)
        for (double v : series) {
            // The first value sets both bounds, so 0 is not drawn into the range unless the data
            // holds it.
            low = any ? std::min(low, v) : v;
            high = any ? std::max(high, v) : v;
            any = true;
        }
    if (!any) {
        low = 0;
        high = 1;
    } else if (high == low) {
        // Equal values still need a range: all 200 gives 180 to 220, all 0 gives -1 to 1.
        const double spread = low == 0 ? 1 : std::abs(low) * 0.1;
        low -= spread;
        high += spread;
    } else {
        // Five percent of room at each end: 10 to 30 becomes 9 to 31.
        const double margin = (high - low) * 0.05;
        low -= margin;
        high += margin;
    }
    m_valueAxis->setTickCount(5);
    m_valueAxis->setRange(low, high);
    // Works from the range and tick count just set, rounding the range outwards and possibly
    // changing the tick count, so it comes after both and before the labels are written.
    m_valueAxis->applyNiceNumbers();
    labelValueAxis();
}

// Every tick with the same decimals and the user's decimal separator, without grouping, as the
// grid writes masses.
void Chart::labelValueAxis() {
    QLocale locale = rt::UserLocale();
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    chart()->setLocale(locale);
    // The distance between ticks: 0 to 10 with 6 ticks gives 2. It reads the axis as it stands, so
    // range and ticks must be final by now.
    const double step =
        (m_valueAxis->max() - m_valueAxis->min()) / std::max(m_valueAxis->tickCount() - 1, 1);
    // The setting is a lower limit: with 1 decimal set and ticks 0.02 apart, the labels get 2.
    const int decimals = std::max(m_valueDecimals, decimalsFor(step));
    // With 2 decimals this yields "%.2f".
    m_valueAxis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
}

void Chart::setDivisionsPerLabel(int divisions) {
    m_divisionsPerLabel = divisions;
    placeCategoryAxis();
}

void Chart::setDivisionsPerTick(int divisions) {
    m_divisionsPerTick = divisions;
    placeCategoryAxis();
}

void Chart::setTickStyle(TickStyle style) {
    m_tickStyle = style;
    placeCategoryAxis();
}

void Chart::placeCategoryAxis() {
    // The loop runs over a copy of the list, so removing is fine. Old labels must go first, as the
    // axis refuses a label it already has.
    for (const QString& label : m_categoryAxis->categoriesLabels())
        m_categoryAxis->remove(label);
    const int rows = rowCount();
    m_categoryAxis->setStartValue(-0.5);
    // Rows stand at 0, 1, 2 and so on with half a row of room at each side: 10 rows span -0.5 to
    // 9.5, and an empty chart -0.5 to 0.5.
    m_categoryAxis->setRange(-0.5, std::max(rows, 1) - 0.5);
    // Fewer than one division per label would label nothing; every row is labelled then.
    const int step = std::max(m_divisionsPerLabel, 1);
    // With 10 rows and a step of 3, rows 0, 3, 6 and 9 are labelled.
    for (int r = 0; r < rows; r += step)
        m_categoryAxis->append(m_labels[static_cast<std::size_t>(r)], r);
    m_categoryAxis->setGridLineVisible(m_tickStyle == TickStyle::Marks);
}

QStringList Chart::shownLabels() const {
    return m_categoryAxis->categoriesLabels();
}

void Chart::mousePressEvent(QMouseEvent* event) {
    // Listeners hear of the press before the base class handles it; that handling can change
    // whether the event counts as accepted, so accepting comes last.
    emit MouseDown(mouseButton(event->button()), shiftState(event->modifiers()),
                   pixelsToTwips(qRound(event->position().x())),
                   pixelsToTwips(qRound(event->position().y())));
    QChartView::mousePressEvent(event);
    // The press is this control's; the window behind it does not see it as its own.
    event->accept();
}

} // namespace ui
