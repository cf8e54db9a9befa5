/*
 * Keeps two parallel lists, where each paragraph starts and how far down it ends, and no line
 * layouts. Font and width changes rebuild both from the first paragraph, a new text from the
 * paragraph of its first difference. Drawing searches the bottoms for the first visible paragraph
 * and breaks its lines again with the same breakLines that measured them, so both agree. Both
 * lists must stay ascending, as they are searched by bisection.
 */
#include "platform/ui/wrapped_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ui {

void WrappedText::setFont(const QFont& font) {
    m_font = font;
    const QFontMetricsF metrics(font);
    m_leading = metrics.leading();
    // As a label draws: left to right, tabs every eight widths of "x".
    m_option = QTextOption(Qt::AlignLeft);
    m_option.setTextDirection(Qt::LeftToRight);
    m_option.setWrapMode(QTextOption::WordWrap);
    m_option.setTabStopDistance(qRound(metrics.horizontalAdvance(u'x') * 8));
    layOutFrom(0);
}

void WrappedText::setWidth(int width) {
    if (width == m_width)
        return;
    m_width = width;
    layOutFrom(0);
}

namespace {

// The length of the start two texts share, compared a block at a time.
qsizetype commonStart(QStringView a, QStringView b) {
    constexpr qsizetype kBlock = 4096;
    const qsizetype size = std::min(a.size(), b.size());
    qsizetype common = 0;
    while (common + kBlock <= size &&
           std::memcmp(a.data() + common, b.data() + common, kBlock * sizeof(QChar)) == 0)
        common += kBlock;
    while (common < size && a[common] == b[common])
        ++common;
    return common;
}

} // namespace

void WrappedText::setText(const QString& text) {
    if (text == m_text)
        return;
    // With starts 0, 4 and 8 and a common length of 5, upper_bound finds the 8 and the layout
    // resumes at the paragraph before it, the one starting at 4.
    const qsizetype common = commonStart(m_text, text);
    // The paragraph that holds the first difference; those before it keep their lines.
    const auto changed = std::upper_bound(m_starts.cbegin(), m_starts.cend(), common);
    m_text = text;
    layOutFrom(changed == m_starts.cbegin() ? 0 : changed - m_starts.cbegin() - 1);
}

int WrappedText::height() const {
    // An empty text may have no entry yet, or one blank line with a height, so it is answered
    // apart.
    return m_text.isEmpty() ? 0 : static_cast<int>(std::ceil(m_bottoms.back()));
}

void WrappedText::draw(QPainter& painter, QPoint origin, const QRect& exposed) const {
    if (m_text.isEmpty())
        return;
    // The exposed band is brought into the text's own coordinates, in which the bottoms are kept.
    const qreal top = exposed.top() - origin.y();
    const qreal bottom = top + exposed.height();
    auto paragraph = static_cast<std::size_t>(
        std::upper_bound(m_bottoms.cbegin(), m_bottoms.cend(), top) - m_bottoms.cbegin());
    for (; paragraph < m_bottoms.size(); ++paragraph) {
        // Must match the top used in layOutFrom, or the lines would be drawn elsewhere than
        // measured.
        const qreal above = paragraph == 0 ? -m_leading : m_bottoms[paragraph - 1];
        if (above > bottom)
            break;
        QTextLayout layout(paragraphText(paragraph), m_font);
        breakLines(layout, above);
        for (int line = 0; line < layout.lineCount(); ++line)
            layout.lineAt(line).draw(&painter, origin);
    }
}

void WrappedText::layOutFrom(std::size_t paragraph) {
    // Read before the resize below drops this entry.
    qsizetype start = paragraph < m_starts.size() ? m_starts[paragraph] : 0;
    paragraph = std::min(paragraph, m_starts.size());
    m_starts.resize(paragraph);
    m_bottoms.resize(paragraph);
    for (;;) {
        // Comes before paragraphText, which looks the start up in this list.
        m_starts.push_back(start);
        QTextLayout layout(paragraphText(paragraph), m_font);
        m_bottoms.push_back(breakLines(layout, paragraph == 0 ? -m_leading : m_bottoms.back()));
        const qsizetype end = m_text.indexOf(u'\n', start);
        // The last paragraph has no break after it. A text ending in LF thus gets a final blank
        // paragraph.
        if (end < 0)
            return;
        start = end + 1;
        ++paragraph;
    }
}

QString WrappedText::paragraphText(std::size_t paragraph) const {
    const qsizetype start = m_starts[paragraph];
    qsizetype end = m_text.indexOf(u'\n', start);
    if (end < 0)
        end = m_text.size();
    else if (end > start && m_text[end - 1] == u'\r')
        --end;
    // A carriage return of its own shows as a blank.
    return m_text.mid(start, end - start).replace(u'\r', u' ');
}

qreal WrappedText::breakLines(QTextLayout& layout, qreal top) const {
    layout.setTextOption(m_option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(m_width);
        // Each line starts on a whole pixel, the font's leading below the one before.
        top = std::ceil(top + m_leading);
        line.setPosition(QPointF(0, top));
        top += line.ascent() + line.descent();
    }
    layout.endLayout();
    return top;
}

} // namespace ui
