#pragma once
// A one-line text box. KeyPress lets a handler change or swallow (KeyAscii = 0) each typed
// character; Validate runs when the focus leaves for another control of the same window, and a
// handler that sets Cancel keeps the focus in the box; GotFocus runs whenever the box takes the
// focus.
#include <QLineEdit>

namespace ui {

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void setText(const QString& text) { QLineEdit::setText(text); }
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool on) { setReadOnly(on); }

signals:
    void KeyPress(int& KeyAscii);
    void Validate(int& Cancel);
    void Change();
    void GotFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace ui
