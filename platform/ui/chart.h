#pragma once
// The chart component: a line chart of one or more series over category labels, fed either a
// 2-dimensional table (first column the row labels, each further column a series) or a table
// model it is bound to, which it follows as rows come and go. The value axis scales itself or
// takes a minimum, maximum and number of major divisions; the category axis labels every n-th
// row. The first series is drawn with markers, the others as dashed lines of their own colours,
// so limit lines are told apart from the values.
#include <QChartView>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <vector>

class QAbstractItemModel;
class QCategoryAxis;
class QLineSeries;
class QValueAxis;

namespace ui {

enum class TickStyle { Marks, None };

class Chart : public QChartView {
    Q_OBJECT
public:
    explicit Chart(QWidget* parent = nullptr);

    // The chart data as a table of rows, each a list of columns.
    void setChartData(const std::vector<QVariantList>& rows);
    // Binds the chart to a table model (nullptr unbinds it); the chart follows its rows.
    void setDataSource(QAbstractItemModel* model);

    // Value axis.
    void setValueAutoScale(bool on);
    bool ValueAutoScale() const { return m_autoScale; }
    void setMajorDivision(int divisions);
    void setValueMinimum(double value);
    void setValueMaximum(double value);
    // The decimals of every value label, written with the user's decimal separator; more when
    // the ticks lie closer than these decimals tell apart.
    void setValueDecimals(int decimals);
    int ValueDecimals() const { return m_valueDecimals; }
    // The range the value axis shows now.
    double shownMinimum() const;
    double shownMaximum() const;

    // Category axis. Automatic value scaling and the first label's automatic layout are kept
    // as set; labels stand upright on every layout.
    void setCategoryAutoScale(bool on) { m_categoryAutoScale = on; }
    void setDivisionsPerLabel(int divisions);
    void setDivisionsPerTick(int divisions);
    int DivisionsPerLabel() const { return m_divisionsPerLabel; }
    int DivisionsPerTick() const { return m_divisionsPerTick; }
    void setTickStyle(TickStyle style);
    TickStyle tickStyle() const { return m_tickStyle; }
    void setFirstLabelAutoLayout(bool on) { m_firstLabelAutoLayout = on; }

    // What the chart draws: its rows, the label of each, the series and their values.
    int rowCount() const { return static_cast<int>(m_labels.size()); }
    int seriesCount() const { return static_cast<int>(m_values.size()); }
    QString rowLabel(int row) const { return m_labels.at(static_cast<std::size_t>(row)); }
    double value(int row, int series) const;
    // The labels the category axis shows, in order.
    QStringList shownLabels() const;

signals:
    // Button 1 left, 2 right, 4 middle; shift state as for keys; position in twips.
    void MouseDown(int Button, int Shift, double X, double Y);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void readModel();
    void setTable(std::vector<QString> labels, std::vector<std::vector<double>> values);
    void redraw();
    void placeValueAxis();
    void labelValueAxis();
    void placeCategoryAxis();

    QValueAxis* m_valueAxis;
    QCategoryAxis* m_categoryAxis;
    std::vector<QLineSeries*> m_series;
    QPointer<QAbstractItemModel> m_model;
    std::vector<QString> m_labels;
    std::vector<std::vector<double>> m_values; // one list per series
    bool m_autoScale = true;
    int m_majorDivision = 5;
    double m_minimum = 0;
    double m_maximum = 100;
    int m_valueDecimals = 0;
    bool m_categoryAutoScale = true;
    int m_divisionsPerLabel = 1;
    int m_divisionsPerTick = 1;
    TickStyle m_tickStyle = TickStyle::Marks;
    bool m_firstLabelAutoLayout = true;
};

} // namespace ui
