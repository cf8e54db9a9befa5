/*
 * Derives Change and Scroll from the base bar's signals: values changed while the thumb is held
 * raise no Change, the release does.
 */
#include "platform/ui/scroll_bar.h"

namespace ui {

ScrollBar::ScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    connect(this, &QScrollBar::valueChanged, this, [this] {
        if (!isSliderDown())
            emit Change();
    });
    connect(this, &QScrollBar::sliderMoved, this, &ScrollBar::Scroll);
    connect(this, &QScrollBar::sliderReleased, this, &ScrollBar::Change);
}

} // namespace ui
