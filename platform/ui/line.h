#pragma once
// A separator line drawn across its place: horizontal when the place is wider than high.
#include <QFrame>

namespace ui {

class Line : public QFrame {
    Q_OBJECT
public:
    explicit Line(QWidget* parent = nullptr) : QFrame(parent) { setFrameShadow(QFrame::Sunken); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        setFrameShape(width() >= height() ? QFrame::HLine : QFrame::VLine);
        QFrame::resizeEvent(event);
    }
};

} // namespace ui
