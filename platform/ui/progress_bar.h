#pragma once
// The progress bar of the common controls: Min, Max and Value. Its range must not be empty and
// its value must lie inside it; anything else fails with "Invalid property value" (380).
#include <QProgressBar>

namespace ui {

class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    int Min() const { return minimum(); }
    void setMin(int value);
    int Max() const { return maximum(); }
    void setMax(int value);
    int Value() const { return value(); }
    void setValue(int value);
};

} // namespace ui
