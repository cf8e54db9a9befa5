/*
 * Turns the rows of a data source into pages and paints them for the preview or the printer. Show
 * reads the rows, paginates them for the A4 layout and keeps the pages, which the preview window
 * then draws through paintPreviewPage. PrintReport paginates separately for the printer's paper
 * and leaves the preview's pages as they are. Both ways share paginate and paintPage, which need
 * m_rows to be filled first.
 */
#include "platform/report/data_report.h"

#include "platform/core/runtime_error.h"
#include "platform/report/report_preview.h"
#include "platform/ui/printer.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace report {

namespace {

constexpr double kMarginMillimetres = 10;
constexpr double kTwipsPerPoint = 20;

QMarginsF reportMargins() {
    return {kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres};
}

QRectF twipsOf(const QRectF& points) {
    return {points.x() * kTwipsPerPoint, points.y() * kTwipsPerPoint,
            points.width() * kTwipsPerPoint, points.height() * kTwipsPerPoint};
}

// The area the bands fill, in twips from the paper's top left.
QRectF contentRect(const QPageLayout& layout) {
    return twipsOf(
        layout.fullRect(QPageLayout::Point).marginsRemoved(layout.margins(QPageLayout::Point)));
}

} // namespace

DataReport::DataReport(const QString& name)
    : m_previewLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, reportMargins(),
                      QPageLayout::Millimeter) {
    setObjectName(name);
}

DataReport::~DataReport() {
    // The preview may be inside one of its own handlers (a message box it shows): it goes at the
    // next turn of the event loop.
    if (m_preview != nullptr) {
        m_preview->hide();
        m_preview->deleteLater();
    }
}

// Adding at the end of a deque leaves references to its elements valid, so bands returned earlier
// can still be used. The order of adding gives the numbers that Sections(int) takes.
Section& DataReport::addSection(SectionKind kind, const QString& name, int height) {
    return m_sections.emplace_back(kind, name, height);
}

Section& DataReport::Sections(int index) {
    // Zero and negative numbers are refused before the cast below, which would turn them into huge
    // subscripts.
    if (index < 1 || index > static_cast<int>(m_sections.size()))
        rt::raise(rt::kSubscriptOutOfRange);
    return m_sections[static_cast<std::size_t>(index - 1)];
}

Section& DataReport::Sections(const QString& name) {
    for (Section& section : m_sections)
        if (section.name().compare(name, Qt::CaseInsensitive) == 0)
            return section;
    rt::raise(rt::kSubscriptOutOfRange);
}

void DataReport::readRows() {
    // Set even without a source, because paginate and paintPage dereference m_rows unchecked. An
    // empty list still gives the headers and footers.
    m_rows.emplace();
    if (m_source == nullptr)
        return;
    for (const Section& section : m_sections)
        if (section.kind() == SectionKind::Detail)
            *m_rows = ReadRows(section, *m_source);
}

std::vector<Page> DataReport::paginate(const QPageLayout& layout) const {
    // For A4 this is about 842 points * 20 = 16840 twips less two margins of about 567, so roughly
    // 15706.
    const int height = qRound(contentRect(layout).height());
    return Paginate(m_sections, *m_rows, height);
}

void DataReport::paintPage(QPainter& painter, const QPageLayout& layout,
                           const std::vector<Page>& pages, int index) const {
    // Moves the origin from the paper's corner to the printable area, where band positions start,
    // and puts it back for the caller.
    painter.save();
    painter.translate(contentRect(layout).topLeft());
    PaintPage(painter, m_sections, *m_rows, pages[static_cast<std::size_t>(index)], index + 1,
              static_cast<int>(pages.size()));
    painter.restore();
}

void DataReport::Show() {
    readRows();
    m_pages = paginate(m_previewLayout);
    // The QPointer turns null when the window is deleted, so a new one is made then.
    if (m_preview == nullptr)
        m_preview = new ReportPreview(*this);
    m_preview->showFirstPage();
}

QSizeF DataReport::paperSize() const {
    return twipsOf(m_previewLayout.fullRect(QPageLayout::Point)).size();
}

void DataReport::paintPreviewPage(QPainter& painter, int index) const {
    paintPage(painter, m_previewLayout, m_pages, index);
}

void DataReport::PrintReport() {
    std::unique_ptr<QPrinter> printer = ui::DefaultPrinter();
    if (printer == nullptr)
        rt::raise(rt::kPrinterError);
    printer->setPageMargins(reportMargins(), QPageLayout::Millimeter);
    printer->setDocName(m_caption);
    // Rows already read for the preview are used again, so the print shows the same data.
    if (!m_rows)
        readRows();
    // Taken after the margins are set, since contentRect subtracts the margins held in this
    // layout.
    const QPageLayout layout = printer->pageLayout();
    // The painter starts at the paper's corner; the margins are the report's own.
    printer->setFullPage(true);
    const std::vector<Page> pages = paginate(layout);
    // Declared after the printer so that it is destroyed first, also when an error is raised
    // midway.
    QPainter painter;
    if (!painter.begin(printer.get()))
        rt::raise(rt::kPrinterError);
    // Device pixels per twip, at 1440 twips to the inch: 600 dpi gives about 0.417.
    const double scale = printer->resolution() / 1440.0;
    for (int index = 0; index < static_cast<int>(pages.size()); ++index) {
        // begin() has already opened the first page, so a new one is asked for from the second on.
        if (index > 0 && !printer->newPage())
            rt::raise(rt::kPrinterError);
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, layout, pages, index);
        painter.restore();
    }
    if (!painter.end())
        rt::raise(rt::kPrinterError);
}

} // namespace report
