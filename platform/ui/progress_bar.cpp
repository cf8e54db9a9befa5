#include "platform/ui/progress_bar.h"

#include "platform/core/runtime_error.h"

namespace ui {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    QProgressBar::setValue(0);
    setTextVisible(false);
}

void ProgressBar::setMin(int value) {
    if (value >= maximum())
        rt::raise(rt::kInvalidPropertyValue);
    setMinimum(value);
}

void ProgressBar::setMax(int value) {
    if (value <= minimum())
        rt::raise(rt::kInvalidPropertyValue);
    setMaximum(value);
}

void ProgressBar::setValue(int value) {
    if (value < minimum() || value > maximum())
        rt::raise(rt::kInvalidPropertyValue);
    QProgressBar::setValue(value);
}

} // namespace ui
