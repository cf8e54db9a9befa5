#pragma once
// A push button with a caption and a Click event. A window's cancel button is pressed by ESC,
// its default button by Enter.
#include "platform/ui/captioned.h"

#include <QPushButton>

namespace ui {

class CommandButton : public QPushButton, public Captioned {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent = nullptr);

    QString Caption() const override { return text(); }
    void setCaption(const QString& caption) override { setText(caption); }
    bool isCancel() const { return m_cancel; }
    void setCancel(bool on) { m_cancel = on; }
    bool isDefaultButton() const { return m_default; }
    void setDefaultButton(bool on) { m_default = on; }

signals:
    void Click();

private:
    bool m_cancel = false;
    bool m_default = false;
};

} // namespace ui
