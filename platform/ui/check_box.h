#pragma once
// A check box with a value 0 (clear) or 1 (ticked). Its Click event runs whenever the value
// changes, whether the user clicked or code set the value.
#include "platform/ui/captioned.h"

#include <QCheckBox>

namespace ui {

class CheckBox : public QCheckBox, public Captioned {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);

    QString Caption() const override { return text(); }
    void setCaption(const QString& caption) override { setText(caption); }
    int Value() const { return isChecked() ? 1 : 0; }
    void setValue(int value) { setChecked(value != 0); }
    // The box drawn at the right of the caption instead of the left.
    void setBoxAtRight(bool on) { setLayoutDirection(on ? Qt::RightToLeft : Qt::LeftToRight); }

signals:
    void Click();
};

} // namespace ui
