/*
 * Keeps the chart's points as tagged elements and turns them into pixel geometry, which two child
 * surfaces paint by calling back into the chart. Painting computes no positions: Refresh works
 * them out for the whole chart, PointAdd for one new point, Selection for the band. Each of them
 * converts through m_plotScale, so Refresh stores the scale first, then lays out the axes, then
 * places the points. Element 0 is a hidden template that has to stay in m_D, because PointAdd
 * copies it.
 */
#include "app/series/my_wykres.h"

#include "app/acquisition/error_handling.h"
#include "platform/core/ignoring_errors.h"
#include "platform/core/locale_number.h"
#include "platform/core/runtime_error.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr int kMargin = 20;
constexpr int kStripWidth = 20;
// The strip's axis line sits near its right edge.
constexpr int kAxisFromRight = 3;
constexpr int kPointSize = 5;
constexpr std::int32_t kMaxIndex = 32767;
constexpr int kControlArrayElementMissing = 340;
// Pixel places beyond this are no place a window can give a control.
constexpr double kMaxPixel = 1e9;

// A part of the chart that paints itself through the chart.
class Surface : public QWidget {
public:
    Surface(QWidget* parent, std::function<void(QPainter&)> paint)
        : QWidget(parent), m_paint(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_paint(painter);
    }

private:
    std::function<void(QPainter&)> m_paint;
};

// A 32-bit floating-point value as the run time writes it: at most 7 significant digits.
QString singleText(float value) {
    // Going through 7-digit text drops the digits a float gains when widened: 0.1f would otherwise
    // reach toText as 0.10000000149.
    return LocaleNumber::toText(QString::number(value, 'g', 7).toDouble());
}

// A number of the tag read as a 32-bit floating-point value.
float readSingle(const QString& text) {
    const double value = LocaleNumber::toDouble(text);
    // Checked before the cast, because converting a double beyond the float range is undefined.
    if (std::fabs(value) > std::numeric_limits<float>::max())
        rt::raise(rt::kOverflow);
    return static_cast<float>(value);
}

// Returns the pixel unchanged or raises overflow. The bound of 1e9 also keeps the label position
// in DrawAxes within a 32-bit int.
double checkedPixel(double pixel) {
    // Written so that a NaN fails too.
    if (!(std::fabs(pixel) <= kMaxPixel))
        rt::raise(rt::kOverflow);
    return pixel;
}

// A Windows RGB colour value: red in the low byte, then green, then blue.
QColor windowsColour(std::int32_t colour) {
    // For example, 255 gives pure red and 65280 (hexadecimal FF00) pure green.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

} // namespace

// picLeft must be declared before lbl0 in the class, since members are initialised in declaration
// order and lbl0 takes it as its parent. The lambdas only store this; they run at the first paint,
// when all members exist.
MyWykres::MyWykres(QWidget* parent)
    : QWidget(parent), P(new Surface(this, [this](QPainter& painter) { paintPlot(painter); })),
      picLeft(new Surface(this, [this](QPainter& painter) { paintStrip(painter); })),
      lbl0(new QLabel(QStringLiteral("0"), picLeft)),
      lblMin(new QLabel(QStringLiteral("Min=?"), this)),
      lblMax(new QLabel(QStringLiteral("Max=?"), this)) {
    P->setObjectName(QStringLiteral("P"));
    picLeft->setObjectName(QStringLiteral("picLeft"));
    lbl0->setObjectName(QStringLiteral("lbl0"));
    lblMin->setObjectName(QStringLiteral("lblMin"));
    lblMax->setObjectName(QStringLiteral("lblMax"));
    lbl0->adjustSize();
    lblMax->move(0, 0);
    // The hidden template element: never placed, it only gives new elements their look.
    m_D.emplace_back(Element{});
}

void MyWykres::setDrawLine(bool bDraw) {
    m_DrawLine = bDraw;
    Refresh();
}

void MyWykres::SetScale(double sXmin, double sYmax, double sXmax, double sYmin) {
    m_Xmin = static_cast<float>(sXmin);
    m_Xmax = static_cast<float>(sXmax);
    m_Ymin = static_cast<float>(sYmin);
    m_Ymax = static_cast<float>(sYmax);
    Refresh();
}

// Runs in two stages. If the scale or the axes fail, the points and lines keep their earlier
// places; otherwise the lines are rebuilt from nothing.
void MyWykres::Refresh() {
    bool drawn = false;
    endsSilentlyOnError([&] {
        // All limits start at 0, so a chart that was given no scale shows x from 0 to 100 and y
        // from 0 to 1.
        if (m_Xmax == 0)
            m_Xmax = 100;
        if (m_Ymax == 0)
            m_Ymax = 1;
        const Scale scale{m_Xmin, m_Ymax, static_cast<double>(m_Xmax) - m_Xmin,
                          static_cast<double>(m_Ymin) - m_Ymax};
        // pixelMap divides by both extents, so neither may be zero. The previous m_plotScale stays
        // in force.
        if (scale.width == 0 || scale.height == 0)
            rt::raise(rt::kInvalidPropertyValue);
        m_plotScale = scale;
        DrawAxes();
        drawn = true;
    });
    if (!drawn)
        return;

    // With the last position back at 0, the first joining line starts at the data point (0, 0).
    m_lines.clear();
    m_LastX = 0;
    m_LastY = 0;
    const PixelMap toPixels = pixelMap();
    // Each element has its own guard, so one that lies out of range does not stop the others from
    // being placed.
    for (std::optional<Element>& element : m_D)
        if (element)
            rt::ignoringErrors([&] { PlacePoint(*element, toPixels); });
    P->update();
}

// Needs m_plotScale to be set already, because the zero line is converted with ToPixels.
void MyWykres::DrawAxes() {
    picLeft->setGeometry(0, P->y(), kStripWidth, P->height());
    m_lineY =
        QLineF(kStripWidth - kAxisFromRight, 0, kStripWidth - kAxisFromRight, picLeft->height());
    // The strip's scale runs from Ymax at its top to Ymin at its bottom.
    const double zeroAt =
        (0.0 - m_Ymax) / (static_cast<double>(m_Ymin) - m_Ymax) * picLeft->height();
    // Centres the label on the zero level: Ymax 15 and Ymin -5 on a strip 200 high give 150, so a
    // label 16 high goes to 142.
    lbl0->move(0, static_cast<int>(std::lround(checkedPixel(zeroAt) - lbl0->height() / 2.0)));
    lblMin->setText(QStringLiteral("Wartosc min. = ") + singleText(m_Ymin));
    lblMin->adjustSize();
    lblMax->setText(QStringLiteral("Wartosc max. = ") + singleText(m_Ymax));
    lblMax->adjustSize();
    m_line0 = QLineF(ToPixels(0, 0), ToPixels(m_plotScale.width, 0));
    picLeft->update();
}

// Anything but exactly three parts yields no values, and PlacePoint then skips the element.
std::optional<MyWykres::TagValues> MyWykres::readTag(const QString& tag) {
    const QStringList parts = tag.split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    return TagValues{readSingle(parts[0]), readSingle(parts[1]), LocaleNumber::toLong(parts[2])};
}

// Both pixels are checked before anything is changed, so a failing element keeps its old place and
// the next line starts from the last point that succeeded.
void MyWykres::PlacePoint(Element& element, const PixelMap& toPixels) {
    // The tag is read when it is set: the locale's separators do not change during a run.
    if (!element.values)
        return;
    const auto [x, y, colour] = *element.values;
    const QPointF place = toPixels(x, y);
    checkedPixel(place.x());
    checkedPixel(place.y());
    element.backColour = colour;
    element.place = place;
    if (m_DrawLine)
        m_lines.emplace_back(toPixels(m_LastX, m_LastY), place);
    m_LastX = x;
    m_LastY = y;
}

void MyWykres::PointAdd(float x, float Y, std::int32_t Color) {
    // New points take the index after the highest in use, so no point is ever replaced.
    const std::size_t index = m_D.size();
    if (index > static_cast<std::size_t>(kMaxIndex))
        rt::raise(rt::kOverflow);
    // The copy is placed before it joins m_D, so a point that raises an error is not added.
    Element element = *m_D.front();
    element.tag = singleText(x) + QStringLiteral(" / ") + singleText(Y) + QStringLiteral(" / ") +
                  QString::number(Color);
    // The values are read back from the tag, so the point is plotted as rounded there: 1234.5678
    // becomes 1234.568.
    element.values = readTag(element.tag);
    PlacePoint(element, pixelMap());
    element.visible = true;
    m_D.emplace_back(std::move(element));
    P->update();
}

void MyWykres::PointRemove(std::int32_t Idx) {
    if (Idx == 0)
        return;
    if (!HasElement(Idx))
        rt::raise(kControlArrayElementMissing,
                  QStringLiteral("Control array element '%1' doesn't exist").arg(Idx));
    // Only the slot is emptied, so later points keep their indexes. Empty slots at the end are
    // dropped: with points 1 to 3, removing 2 and then 3 makes the next new point number 2.
    m_D[static_cast<std::size_t>(Idx)].reset();
    while (m_D.size() > 1 && !m_D.back())
        m_D.pop_back();
    P->update();
}

// Keeps the template at index 0. The last position also stays until Refresh resets it.
void MyWykres::Clear() {
    m_D.resize(1);
    P->update();
}

int MyWykres::ElementCount() const {
    int count = 0;
    for (const std::optional<Element>& element : m_D)
        count += element ? 1 : 0;
    return count;
}

bool MyWykres::HasElement(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_D.size() &&
           m_D[static_cast<std::size_t>(index)].has_value();
}

QString MyWykres::Tag(int index) const {
    return HasElement(index) ? m_D[static_cast<std::size_t>(index)]->tag : QString();
}

QPointF MyWykres::PointPlace(int index) const {
    return HasElement(index) ? m_D[static_cast<std::size_t>(index)]->place : QPointF();
}

// The height is negative, which turns y upside down: Ymax 10, Ymin 0 and 200 pixels give a factor
// of -20, so y = 10 lands at 0 and y = 0 at 200.
MyWykres::PixelMap MyWykres::pixelMap() const {
    return {m_plotScale.left, m_plotScale.top, P->width() / m_plotScale.width,
            P->height() / m_plotScale.height};
}

QPointF MyWykres::ToPixels(double x, double y) const {
    return pixelMap()(x, y);
}

void MyWykres::Selection(double AxisY, double Ydev, double Xstart, double Xstop) {
    const float axis = static_cast<float>(AxisY);
    const double width = Xstop - Xstart;
    if (width < 0 || Ydev < 0)
        rt::raise(rt::kInvalidPropertyValue);
    // An axis of 5 with Ydev 2 gives a band from 6 down to 4.
    const QPointF topLeft = ToPixels(Xstart, axis + Ydev / 2);
    const QPointF bottomRight = ToPixels(Xstart + width, axis + Ydev / 2 - Ydev);
    m_lineYselection = QLineF(ToPixels(0, axis), ToPixels(m_plotScale.width, axis));
    m_shpSelect = QRectF(topLeft, bottomRight);
    m_selectionVisible = true;
    P->update();
}

void MyWykres::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize before = P->size();
    // The size is held at 0 or more: a chart 30 wide would otherwise give the plot -10.
    P->setGeometry(kMargin, kMargin, std::max(0, width() - 2 * kMargin),
                   std::max(0, height() - 2 * kMargin));
    lblMin->move(P->x(), P->y() + P->height() + 1);
    if (P->size() != before)
        P_Resize();
}

void MyWykres::P_Resize() {
    Refresh();
}

// Later drawings cover earlier ones: joining lines, zero line, translucent band, then the points
// on top.
void MyWykres::paintPlot(QPainter& painter) const {
    painter.fillRect(P->rect(), Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    for (const QLineF& line : m_lines)
        painter.drawLine(line);
    painter.setPen(QPen(Qt::gray, 1));
    painter.drawLine(m_line0);
    if (m_selectionVisible) {
        painter.setPen(QPen(QColor(0, 120, 215), 1));
        painter.setBrush(QColor(0, 120, 215, 50));
        painter.drawRect(m_shpSelect);
        painter.setPen(QPen(QColor(200, 0, 0), 1));
        painter.drawLine(m_lineYselection);
    }
    painter.setPen(Qt::NoPen);
    for (const std::optional<Element>& element : m_D)
        if (element && element->visible)
            painter.fillRect(QRectF(element->place, QSizeF(kPointSize, kPointSize)),
                             windowsColour(element->backColour));
}

void MyWykres::paintStrip(QPainter& painter) const {
    painter.fillRect(picLeft->rect(), palette().window());
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(m_lineY);
}
