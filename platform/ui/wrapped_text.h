#pragma once
// Plain text wrapped at a width as a word-wrapping label lays it out (a line break, CR LF or LF
// alone, starts a paragraph), kept as paragraphs with their heights: a new text lays out only the paragraphs from its first
// difference on, so text that grows at its end costs the same at any length, and drawing lays
// out only the paragraphs in view.
#include <QFont>
#include <QString>
#include <QTextOption>

#include <vector>

class QPainter;
class QRect;
class QTextLayout;

namespace ui {

class WrappedText {
public:
    void setFont(const QFont& font);
    void setWidth(int width);
    void setText(const QString& text);

    // The height the text takes, in whole pixels; an empty text takes none.
    int height() const;
    // Draws the paragraphs that reach into `exposed`, the text's top left at `origin`.
    void draw(QPainter& painter, QPoint origin, const QRect& exposed) const;

private:
    void layOutFrom(std::size_t paragraph);
    QString paragraphText(std::size_t paragraph) const;
    // Breaks the paragraph into lines below `top` (the bottom of the one before); gives its bottom.
    qreal breakLines(QTextLayout& layout, qreal top) const;

    QFont m_font;
    QTextOption m_option;
    qreal m_leading = 0;
    int m_width = 0;
    QString m_text;
    // Where each paragraph starts in the text, and how far down its last line reaches.
    std::vector<qsizetype> m_starts;
    std::vector<qreal> m_bottoms;
};

} // namespace ui
