/*
 * Works in two passes: Paginate stacks the bands and notes for each its section index, row, top
 * and height, and PaintPage later looks these up and draws the controls. A page holds no copy of
 * sections or rows, so painting must get the same ones that were paginated, unchanged in order.
 * Growing text boxes are measured in the first pass and stretched by the noted height in the
 * second.
 */
#include "platform/report/report_pages.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

constexpr int kTwipsPerPoint = 20;
// A line of the design's width 1 as the screen draws it: one pixel at 96 dots per inch.
constexpr int kLineWidth = 15;

int alignmentFlags(Alignment alignment) {
    switch (alignment) {
    case Alignment::Right:
        return Qt::AlignRight;
    case Alignment::Center:
        return Qt::AlignHCenter;
    case Alignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

// Used both for measuring in DetailHeight and for drawing in paintText; if the two differed, text
// could wrap into more lines than its band has room for.
int textFlags(const Control& control) {
    return alignmentFlags(control.alignment) | Qt::AlignTop | Qt::TextWordWrap;
}

// Finds the first band of a kind; *index is left untouched when there is none.
const Section* sectionOf(const std::deque<Section>& sections, SectionKind kind,
                         std::size_t* index = nullptr) {
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].kind() == kind) {
            if (index != nullptr)
                *index = i;
            return &sections[i];
        }
    }
    return nullptr;
}

QString pageText(QString caption, int pageNumber, int pageCount) {
    if (!caption.contains(QLatin1Char('%')))
        return caption;
    // The replacements are case-sensitive, so "%p" leaves "%P" alone: "Page %p of %P" on page 2 of
    // 5 becomes "Page 2 of 5".
    return caption.replace(QStringLiteral("%p"), QString::number(pageNumber))
        .replace(QStringLiteral("%P"), QString::number(pageCount));
}

// Fills one page at a time from the top. m_y is where the next band goes and m_bottom is where the
// page footer begins, which is the limit for all other bands: a height of 15706 with a footer of
// 300 gives 15406.
class PageBuilder {
public:
    // Starts the first page, whose page header comes when placePageHeader says (after the
    // report header).
    PageBuilder(const std::deque<Section>& sections, int pageHeight)
        : m_header(sectionOf(sections, SectionKind::PageHeader, &m_headerIndex)),
          m_footer(sectionOf(sections, SectionKind::PageFooter, &m_footerIndex)),
          m_bottom(pageHeight - (m_footer != nullptr ? m_footer->Height() : 0)) {}

    void placePageHeader() {
        if (m_header == nullptr)
            return;
        // Leaves m_holdsContent alone, so a page with nothing but its header still counts as empty
        // in place().
        m_page.bands.push_back({m_headerIndex, -1, m_y, m_header->Height()});
        m_y += m_header->Height();
    }

    void place(std::size_t section, int row, int height) {
        // With m_bottom at 15406 and m_y at 15200, a band of 300 would end at 15500 and moves to a
        // new page; one of 206 ends exactly at the limit and stays. A band too tall for an empty
        // page is placed there anyway, as another page would give it no more room.
        if (m_y + height > m_bottom && m_holdsContent) {
            finishPage();
            // finishPage has moved the old page away, so a fresh one is assigned before adding to
            // it.
            m_page = Page{};
            m_y = 0;
            m_holdsContent = false;
            placePageHeader();
        }
        m_page.bands.push_back({section, row, m_y, height});
        m_y += height;
        m_holdsContent = true;
    }

    // Closes the last page, which no further band would do. A report without bands thus still has
    // one page. The builder is spent afterwards.
    std::vector<Page> finish() {
        finishPage();
        return std::move(m_pages);
    }

private:
    void finishPage() {
        // Placed at m_bottom and not at m_y, so it stays at the foot of a half-filled page.
        if (m_footer != nullptr)
            m_page.bands.push_back({m_footerIndex, -1, m_bottom, m_footer->Height()});
        m_pages.push_back(std::move(m_page));
    }

    // The two indices must stay declared before m_header and m_footer. Members are initialised in
    // this order, and sectionOf writes the index while the pointer is initialised; declared later,
    // the index would be reset to 0.
    std::size_t m_headerIndex = 0;
    std::size_t m_footerIndex = 0;
    const Section* m_header;
    const Section* m_footer;
    int m_bottom;
    std::vector<Page> m_pages;
    Page m_page;
    int m_y = 0;
    bool m_holdsContent = false;
};

void paintText(QPainter& painter, const Control& control, const QRectF& place,
               const QString& text) {
    if (control.opaque)
        painter.fillRect(place, Qt::white);
    if (text.isEmpty())
        return;
    painter.setFont(ReportQFont(control.font));
    painter.drawText(place, textFlags(control), text);
}

void paintBand(QPainter& painter, const Section& section, const RowTexts* texts,
               const PlacedBand& band, int pageNumber, int pageCount) {
    // What the band gained over its design height, 0 unless DetailHeight enlarged it. Each growing
    // control gets all of it: a band of 300 placed at 526 turns a box of 240 into one of 466.
    const int growth = band.height - section.Height();
    const std::vector<Control>& controls = section.controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control& control = controls[i];
        const int height = control.height + (control.canGrow ? growth : 0);
        const QRectF place(control.left, band.top + control.top, control.width, height);
        switch (control.kind) {
        case ControlKind::Label:
            paintText(painter, control, place, pageText(control.caption, pageNumber, pageCount));
            break;
        case ControlKind::TextBox:
            // Row texts are matched by the control's position in the band, so they must follow the
            // order of controls(). Bands without a row draw no text here.
            paintText(painter, control, place, texts != nullptr ? (*texts)[i] : QString());
            break;
        case ControlKind::Line:
            painter.setPen(QPen(Qt::black, kLineWidth));
            painter.drawLine(place.topLeft(), place.bottomRight());
            break;
        case ControlKind::Shape: {
            painter.setPen(QPen(Qt::black, kLineWidth));
            painter.setBrush(Qt::NoBrush);
            const double radius = std::min(place.width(), place.height()) / 10.0;
            painter.drawRoundedRect(place, radius, radius);
            break;
        }
        }
    }
}

} // namespace

QFont ReportQFont(const ReportFont& font) {
    QFont result(QStringLiteral("Arial"));
    // The painter's unit is the twip, so the pixel size is given in twips: 8.25 points become 165.
    // A point size would be scaled by the device's resolution as well.
    result.setPixelSize(qRound(font.size * kTwipsPerPoint));
    result.setBold(font.bold);
    // Unhinted glyphs keep the same proportions on the screen and on paper.
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

int DetailHeight(const Section& detail, const RowTexts& texts) {
    int height = detail.Height();
    const std::vector<Control>& controls = detail.controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control& control = controls[i];
        if (!control.canGrow || texts[i].isEmpty())
            continue;
        const QFontMetricsF metrics(ReportQFont(control.font));
        // The height of 1e9 stands for no limit, so only the control's width makes the text wrap.
        const QRectF needed =
            metrics.boundingRect(QRectF(0, 0, control.width, 1e9), textFlags(control), texts[i]);
        // Rounded up so that the last line is not cut: 465.2 needed in a box of 240 gives a growth
        // of 226. The largest growth decides the band's height, which never falls below the
        // design's.
        const int growth = static_cast<int>(std::ceil(needed.height())) - control.height;
        height = std::max(height, detail.Height() + growth);
    }
    return height;
}

std::vector<Page> Paginate(const std::deque<Section>& sections, const std::vector<RowTexts>& rows,
                           int pageHeight) {
    PageBuilder pages(sections, pageHeight);
    std::size_t index = 0;
    if (const Section* header = sectionOf(sections, SectionKind::ReportHeader, &index))
        pages.place(index, -1, header->Height());
    pages.placePageHeader();
    if (const Section* detail = sectionOf(sections, SectionKind::Detail, &index))
        for (std::size_t row = 0; row < rows.size(); ++row)
            pages.place(index, static_cast<int>(row), DetailHeight(*detail, rows[row]));
    if (const Section* footer = sectionOf(sections, SectionKind::ReportFooter, &index))
        pages.place(index, -1, footer->Height());
    return pages.finish();
}

void PaintPage(QPainter& painter, const std::deque<Section>& sections,
               const std::vector<RowTexts>& rows, const Page& page, int pageNumber, int pageCount) {
    for (const PlacedBand& band : page.bands) {
        // Row -1 marks a band without row data and must not be used as a subscript.
        const RowTexts* texts = band.row >= 0 ? &rows[static_cast<std::size_t>(band.row)] : nullptr;
        paintBand(painter, sections[band.section], texts, band, pageNumber, pageCount);
    }
}

} // namespace report
