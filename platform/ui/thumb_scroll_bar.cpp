#include "platform/ui/thumb_scroll_bar.h"

#include <QStyleOptionSlider>

namespace ui {

ThumbScrollBar::ThumbScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

ThumbScrollBar::Look ThumbScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        value() == minimum(), value() == maximum()};
}

// A grid sets range, steps and value one after the other; what they show together is compared
// once they are all set.
void ThumbScrollBar::sliderChange(SliderChange change) {
    if (change == SliderOrientationChange) {
        QScrollBar::sliderChange(change);
        return;
    }
    if (m_comparePending)
        return;
    m_comparePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_comparePending = false;
            if (look() != m_painted)
                update();
        },
        Qt::QueuedConnection);
}

void ThumbScrollBar::paintEvent(QPaintEvent* event) {
    m_painted = look();
    QScrollBar::paintEvent(event);
}

} // namespace ui
