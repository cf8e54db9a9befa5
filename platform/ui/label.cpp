/*
 * Shows a caption in one of two ways: QLabel paints it, or, once the label grows with its text,
 * m_wrapped lays it out and paintEvent draws it. Caption and mnemonic changes both go through
 * show, which picks the way. In the growing mode m_wrapped gets the new text, width or font first,
 * and fitHeight then sizes the label from that layout.
 */
#include "platform/ui/label.h"

#include "platform/ui/key_codes.h"
#include "platform/ui/twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace ui {

// Drops a marker and keeps the character after it: "&Save" gives "Save", "A && B" gives "A & B",
// and a lone & at the end disappears.
QString withoutAccessMarker(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == u'&')
            continue;
        shown += caption[i];
    }
    return shown;
}

Label::Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

void Label::setCaption(const QString& caption) {
    if (caption == m_caption)
        return;
    // Stored before Change is emitted, so a handler that reads Caption gets the new text.
    m_caption = caption;
    show(caption);
    emit Change();
}

void Label::show(const QString& caption) {
    QString shown = m_useMnemonic ? withoutAccessMarker(caption) : caption;
    if (m_growsWithText) {
        m_wrapped.setText(shown);
        fitHeight();
        return;
    }
    // A CR LF pair is one line break on the screen.
    setText(shown.replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void Label::fitHeight() {
    resize(width(), heightForWidth(width()));
}

int Label::heightForWidth(int width) const {
    // m_wrapped is laid out at the label's present width, so its height answers for that width
    // alone.
    if (!m_growsWithText || width != this->width())
        return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    return m_wrapped.height() + margins.top() + margins.bottom();
}

void Label::setSingleBorder(bool on) {
    setFrameStyle(on ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
}

void Label::setUseMnemonic(bool on) {
    m_useMnemonic = on;
    show(m_caption);
}

void Label::setGrowsWithText(bool on) {
    m_growsWithText = on;
    setWordWrap(on);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label draws its caption itself from here on.
    clear();
    // Font and width go in before show, which measures the text at once. When growth is switched
    // off, show hands the caption back to QLabel instead.
    m_wrapped.setFont(font());
    m_wrapped.setWidth(contentsRect().width());
    show(m_caption);
}

void Label::paintEvent(QPaintEvent* event) {
    if (!m_growsWithText) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    // The pen of the label's text in its state (enabled, active window).
    QStyleOption option;
    option.initFrom(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    painter.setClipRect(contentsRect(), Qt::IntersectClip);
    m_wrapped.draw(painter, contentsRect().topLeft(), event->rect());
}

void Label::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (m_growsWithText) {
        m_wrapped.setWidth(contentsRect().width());
        // This resizes the label from within its own resize event. The width stays the same, so
        // the second pass finds the same height, and a resize to the present size sends no further
        // event.
        fitHeight();
    }
}

void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (m_growsWithText && event->type() == QEvent::FontChange) {
        m_wrapped.setFont(font());
        fitHeight();
    }
}

void Label::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(mouseButton(event->button()), shiftState(event->modifiers()),
                   pixelsToTwips(qRound(event->position().x())),
                   pixelsToTwips(qRound(event->position().y())));
    QLabel::mousePressEvent(event);
    // The press is this control's; the window behind it does not see it as its own.
    event->accept();
}

} // namespace ui
