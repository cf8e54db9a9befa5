#pragma once
// The progress bar of the outside control library: a text drawn on the bar, a maximum and a
// value. Unlike the common one it takes any maximum, 0 included (an empty bar).
#include <QProgressBar>

namespace ui {

class TextProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit TextProgressBar(QWidget* parent = nullptr) : QProgressBar(parent) {
        setRange(0, 100);
        setTextVisible(true);
        setFormat(QString());
    }

    QString Text() const { return format(); }
    void setText(const QString& text) { setFormat(text); }
    int Max() const { return maximum(); }
    void setMax(int value) { setRange(0, value < 0 ? 0 : value); }
    int Value() const { return value(); }
    void setValue(int value) { QProgressBar::setValue(value); }
};

} // namespace ui
