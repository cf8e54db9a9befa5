/*
 * Places a control from twips, rounding each value by itself (a width of 1000 becomes 67 pixels)
 * and raising negative sizes to 0.
 */
#include "platform/ui/twips.h"

#include <QWidget>

#include <algorithm>

namespace ui {

void Move(QWidget* control, const TwipsRect& place) {
    control->setGeometry(twipsToPixels(place.left), twipsToPixels(place.top),
                         std::max(0, twipsToPixels(place.width)),
                         std::max(0, twipsToPixels(place.height)));
}

} // namespace ui
