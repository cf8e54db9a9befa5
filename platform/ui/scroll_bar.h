#pragma once
// A vertical scroll bar with a whole-number range: Change runs when the value has been changed
// (by code, a click or the end of a drag), Scroll while the thumb is dragged.
#include <QScrollBar>

namespace ui {

class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ScrollBar(QWidget* parent = nullptr);

    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void setMax(int value) { setMaximum(value); }
    int Value() const { return value(); }
    void setValue(int value) { QScrollBar::setValue(value); }
    void setSmallChange(int value) { setSingleStep(value); }
    void setLargeChange(int value) { setPageStep(value); }

signals:
    void Change();
    void Scroll();
};

} // namespace ui
