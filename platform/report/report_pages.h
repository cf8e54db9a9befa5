#pragma once
// Pages of a report: where each band lands (bands never split across pages), and how a page is
// drawn. Lengths are twips inside the page's printable area.
#include "platform/report/report_rows.h"
#include "platform/report/report_section.h"

#include <QFont>

#include <deque>
#include <vector>

class QPainter;

namespace report {

struct PlacedBand {
    std::size_t section;
    int row; // the detail row it shows; -1 for the other bands
    int top;
    int height;
};

struct Page {
    std::vector<PlacedBand> bands;
};

// The report header once at the top of the first page, the page header at the top and the page
// footer at the bottom of every page, one detail band per row, the report footer after the last
// row. A band that does not fit under what a page holds already starts the next page.
std::vector<Page> Paginate(const std::deque<Section>& sections, const std::vector<RowTexts>& rows,
                           int pageHeight);

// A detail band's height for one row: its design height, or more when a growing text box needs
// more lines for its text.
int DetailHeight(const Section& detail, const RowTexts& texts);

// Draws one page; the painter works in twips with the printable area's top left at 0, 0.
void PaintPage(QPainter& painter, const std::deque<Section>& sections,
               const std::vector<RowTexts>& rows, const Page& page, int pageNumber, int pageCount);

// The font of a report text: Arial at the size in points, sized in twips for painters that work
// in twips.
QFont ReportQFont(const ReportFont& font);

} // namespace report
