#include "platform/ui/text_area.h"

#include <QTextCursor>

#include <algorithm>

namespace ui {

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TextArea::select(int start, int length) {
    const int end = document()->characterCount() - 1;
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(start, 0, end));
    cursor.setPosition(std::clamp(start + length, 0, end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

int TextArea::SelStart() const {
    return textCursor().selectionStart();
}

int TextArea::SelLength() const {
    return textCursor().selectionEnd() - textCursor().selectionStart();
}

} // namespace ui
