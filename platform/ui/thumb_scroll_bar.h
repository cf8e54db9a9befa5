#pragma once
// A scroll bar that repaints on a change of its value, range or steps only when that changes
// what it shows: the thumb's place in pixels and which ends it touches. A grid that grows by one
// row per weighing sets all three each time but moves its thumb by a pixel only every few rows.
#include <QScrollBar>

namespace ui {

class ThumbScrollBar : public QScrollBar {
public:
    explicit ThumbScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look {
        QRect thumb;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const;

    // What the last paint showed.
    Look m_painted;
    bool m_comparePending = false;
};

} // namespace ui
