#include "platform/ui/text_area.h"

#include <QTextCursor>

#include <algorithm>

namespace ui {

namespace {
const QString kLineBreak = QStringLiteral("\r\n");
}

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QString TextArea::Text() const {
    return toPlainText().replace(u'\n', kLineBreak);
}

void TextArea::setText(const QString& text) {
    setPlainText(QString(text).replace(kLineBreak, QStringLiteral("\n")));
}

// In "a\r\nb", position 3 (the "b") has one break before it and gives 2. Position 2, between CR
// and LF, also gives 2. Positions outside the text are clamped to its ends.
int TextArea::toDocument(int position) const {
    const QString text = Text();
    position = std::clamp(position, 0, static_cast<int>(text.size()));
    return position - static_cast<int>(QStringView(text).left(position).count(kLineBreak));
}

int TextArea::fromDocument(int position) const {
    const QString text = toPlainText();
    return position + static_cast<int>(QStringView(text).left(position).count(u'\n'));
}

void TextArea::select(int start, int length) {
    QTextCursor cursor(document());
    cursor.setPosition(toDocument(start));
    // The end is converted by itself, since breaks inside the selection shorten it in the
    // document.
    cursor.setPosition(toDocument(start + length), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

int TextArea::SelStart() const {
    return fromDocument(textCursor().selectionStart());
}

int TextArea::SelLength() const {
    return fromDocument(textCursor().selectionEnd()) - SelStart();
}

} // namespace ui
