/*
 * Keeps the set value in m_value apart from the value QProgressBar draws, and passes it on when
 * the bar would visibly move. Both range setters first bring the two together.
 */
#include "platform/ui/progress_bar.h"

#include "platform/core/runtime_error.h"

#include <cstdlib>

namespace ui {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    QProgressBar::setValue(0);
    setTextVisible(false);
}

void ProgressBar::setMin(int value) {
    if (value >= maximum())
        rt::raise(rt::kInvalidPropertyValue);
    showValue();
    setMinimum(value);
    // Read back, because QProgressBar may reset a value the new range leaves out.
    m_value = QProgressBar::value();
}

void ProgressBar::setMax(int value) {
    if (value <= minimum())
        rt::raise(rt::kInvalidPropertyValue);
    showValue();
    setMaximum(value);
    m_value = QProgressBar::value();
}

void ProgressBar::setValue(int value) {
    if (value < minimum() || value > maximum())
        rt::raise(rt::kInvalidPropertyValue);
    m_value = value;
    const long long range = static_cast<long long>(maximum()) - minimum();
    const long long moved = std::llabs(static_cast<long long>(value) - QProgressBar::value());
    // With a range of 1000 and a width of 200, a move of 5 is drawn (5 * 200 >= 1000) and a move
    // of 4 is not. The two ends are drawn at any distance; long long keeps the products from
    // overflowing.
    if (value == minimum() || value == maximum() || moved * width() >= range)
        QProgressBar::setValue(value);
}

void ProgressBar::showValue() {
    if (QProgressBar::value() != m_value)
        QProgressBar::setValue(m_value);
}

} // namespace ui
