#pragma once
// A frame: a titled box that holds other controls; their positions are relative to it.
#include "platform/ui/captioned.h"

#include <QGroupBox>

namespace ui {

class Frame : public QGroupBox, public Captioned {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr) : QGroupBox(parent) {}

    QString Caption() const override { return title(); }
    void setCaption(const QString& caption) override { setTitle(caption); }
};

} // namespace ui
