#pragma once
// A picture box or image control: shows a picture, or nothing and only marks a place.
#include <QLabel>
#include <QPixmap>

namespace ui {

class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr) : QLabel(parent) {
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    void setPicture(const QPixmap& picture) { setPixmap(picture); }
};

} // namespace ui
