/*
 * Passes typed characters through KeyPress before the line edit sees them, and forwards text and
 * focus changes as Change and GotFocus. Change also follows a text set by code.
 */
#include "platform/ui/text_box.h"

#include <QKeyEvent>

namespace ui {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &TextBox::Change);
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Keys that give no single character, such as arrows, and Ctrl or Alt combinations skip
    // KeyPress.
    if (typed.size() != 1 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    int keyAscii = typed[0].unicode();
    const int original = keyAscii;
    emit KeyPress(keyAscii);
    if (keyAscii == 0) {
        event->accept();
        return;
    }
    if (keyAscii == original) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Key code 0 makes the base act on the new character, not on the key pressed.
    QKeyEvent changed(event->type(), 0, event->modifiers(), QString(QChar(keyAscii)));
    QLineEdit::keyPressEvent(&changed);
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit GotFocus();
}

} // namespace ui
