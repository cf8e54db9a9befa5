#pragma once
// The program's point chart: coloured points at (x, y) in a plot area with a user scale,
// optionally joined by lines in the order they were placed, a value strip with "0" at the zero
// level on its left, a zero line, captions with the scale's lowest and highest value, and a
// selection: a horizontal line with a band around it.
//
// A point's data lives only in the tag text of its element ("x / y / colour"); every refresh
// places the elements again from their tags in the current scale. Placed elements, the zero
// line and the selection keep their pixel places until they are placed again; the connecting
// lines are drawings on the plot area that only a refresh erases.
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QPainter;

class MyWykres : public QWidget {
    Q_OBJECT
public:
    explicit MyWykres(QWidget* parent = nullptr);

    bool DrawLine() const { return m_DrawLine; }
    // Stores the flag, then redraws.
    void setDrawLine(bool bDraw);
    // The selection line at AxisY and a band Ydev high centred on it from Xstart to Xstop.
    void Selection(double AxisY, double Ydev, double Xstart, double Xstop);
    // Left, top, right, bottom; then redraws.
    void SetScale(double sXmin, double sYmax, double sXmax, double sYmin);
    // Adds one point; overflow (6) past 32,767 points.
    void PointAdd(float x, float Y, std::int32_t Color = 0);
    // Removes one point without redrawing; index 0 is ignored, an index without a point fails
    // with "Control array element doesn't exist" (340).
    void PointRemove(std::int32_t Idx);
    // Removes every point; the lines already drawn stay until the next refresh.
    void Clear();
    // Redraws the scale, the axes and all points.
    void Refresh();

    // The parts, as the window holds them.
    QWidget* P;
    QWidget* picLeft;
    QLabel* lbl0;
    QLabel* lblMin;
    QLabel* lblMax;

    // What the chart shows, for those who look at it.
    float Xmin() const { return m_Xmin; }
    float Xmax() const { return m_Xmax; }
    float Ymin() const { return m_Ymin; }
    float Ymax() const { return m_Ymax; }
    // The number of point elements, the hidden template at index 0 included.
    int ElementCount() const;
    bool HasElement(int index) const;
    QString Tag(int index) const;
    // The pixel place of an element's top left corner on the plot area.
    QPointF PointPlace(int index) const;
    // A data position in pixels of the plot area, by the plot's current scale.
    QPointF ToPixels(double x, double y) const;
    const std::vector<QLineF>& DrawnLines() const { return m_lines; }
    QLineF ZeroLine() const { return m_line0; }
    bool SelectionVisible() const { return m_selectionVisible; }
    QLineF SelectionLine() const { return m_lineYselection; }
    QRectF SelectionBand() const { return m_shpSelect; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TagValues {
        float x;
        float y;
        std::int32_t colour;
    };
    // One point element: its tag and where it was last placed.
    struct Element {
        QString tag;
        std::optional<TagValues> values;
        QPointF place;
        std::int32_t backColour = 0;
        bool visible = false;
    };
    // The plot area's user scale: its top left corner and its extent.
    struct Scale {
        double left = 0;
        double top = 0;
        double width = 1;
        double height = 1;
    };

    // Scale units to pixels of the plot area, by its current size.
    struct PixelMap {
        double left;
        double top;
        double xFactor;
        double yFactor;
        QPointF operator()(double x, double y) const {
            return {(x - left) * xFactor, (y - top) * yFactor};
        }
    };

    void DrawAxes();
    PixelMap pixelMap() const;
    void PlacePoint(Element& element, const PixelMap& toPixels);
    void P_Resize();
    static std::optional<TagValues> readTag(const QString& tag);
    void paintPlot(QPainter& painter) const;
    void paintStrip(QPainter& painter) const;

    float m_Xmin = 0;
    float m_Xmax = 0;
    float m_Ymin = 0;
    float m_Ymax = 0;
    float m_LastX = 0;
    float m_LastY = 0;
    bool m_DrawLine = false;

    Scale m_plotScale;
    // The point elements D by index; a removed one leaves its index empty.
    std::vector<std::optional<Element>> m_D;
    std::vector<QLineF> m_lines;
    QLineF m_line0;
    QLineF m_lineY;
    bool m_selectionVisible = false;
    QLineF m_lineYselection;
    QRectF m_shpSelect;
};
