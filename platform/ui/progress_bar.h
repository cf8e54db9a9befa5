#pragma once
// The progress bar of the common controls: Min, Max and Value. Its range must not be empty and
// its value must lie inside it; anything else fails with "Invalid property value" (380).
// A loop may set the value for every row it walks: a value that would move the drawn bar by
// less than a pixel is only remembered, so the bar is drawn again only when its picture changes.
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
    int Value() const { return m_value; }
    void setValue(int value);

private:
    // Shows the remembered value before the range changes, so the range treats it as before.
    void showValue();

    int m_value = 0;
};

} // namespace ui
