/*
 * Checks how a report's bands are laid out on pages of a given height, as plain numbers without
 * drawing. A helper makes the five bands, another makes the rows, and a third reduces a page to
 * triples that can be compared. The layout runs from the top down, with the page footer held at
 * the bottom. Growth of a detail line is tested separately, through its height alone.
 */
#include "platform/report/report_pages.h"

#include <gtest/gtest.h>

namespace {

using report::ControlKind;
using report::Page;
using report::Section;
using report::SectionKind;

// A report of the five bands with the given heights; its detail holds one growing text box.
std::deque<Section> bands(int reportHeader, int detail, int reportFooter = 200) {
    std::deque<Section> sections;
    // The order fixes the indexes the tests expect: 0 report header, 1 page header, 2 detail, 3
    // page footer, 4 report footer.
    sections.emplace_back(SectionKind::ReportHeader, "ReportHeader", reportHeader);
    sections.emplace_back(SectionKind::PageHeader, "PageHeader", 300);
    sections.emplace_back(SectionKind::Detail, "Detail", detail);
    report::Control box;
    box.name = "txtOpis";
    box.kind = ControlKind::TextBox;
    box.width = 1000;
    box.height = detail;
    box.canGrow = true;
    sections.back().add(box);
    sections.emplace_back(SectionKind::PageFooter, "PageFooter", 400);
    sections.emplace_back(SectionKind::ReportFooter, "ReportFooter", reportFooter);
    return sections;
}

std::vector<report::RowTexts> rows(int count, const QString& text = {}) {
    // One text per row, because the detail band holds one control. An empty text leaves the line
    // at its set height.
    return std::vector<report::RowTexts>(static_cast<std::size_t>(count), report::RowTexts{text});
}

// The bands of a page as (section, row, top).
std::vector<std::tuple<std::size_t, int, int>> placed(const Page& page) {
    std::vector<std::tuple<std::size_t, int, int>> result;
    // Bands keep the order in which the page holds them, and a band that belongs to no row has row
    // -1.
    for (const report::PlacedBand& band : page.bands)
        result.emplace_back(band.section, band.row, band.top);
    return result;
}

TEST(ReportPages, TheReportHeaderComesBeforeThePageHeaderAndTheFooterSitsAtTheBottom) {
    // The headers take 0 to 1300, and two lines of 500 follow at 1300 and 1800. The report footer
    // comes directly after them at 2300. The page footer, 400 high, starts at 5000 - 400 = 4600
    // and is last in the list.
    const auto pages = report::Paginate(bands(1000, 500), rows(2), 5000);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(
        placed(pages[0]),
        (std::vector<std::tuple<std::size_t, int, int>>{
            {0, -1, 0}, {1, -1, 1000}, {2, 0, 1300}, {2, 1, 1800}, {4, -1, 2300}, {3, -1, 4600}}));
}

TEST(ReportPages, ALineThatDoesNotFitStartsTheNextPageUnderItsPageHeader) {
    // Above the footer at 4600, under 1000 + 300 of headers, six lines of 500 fit.
    const auto pages = report::Paginate(bands(1000, 500), rows(9), 5000);
    // The sixth line ends at 1300 + 6 * 500 = 4300; a seventh would end at 4800, beyond 4600. Rows
    // 6 to 8 therefore go to page two, which has no report header, so they start at 300.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].bands.size(), 1u + 1u + 6u + 1u);
    EXPECT_EQ(
        placed(pages[1]),
        (std::vector<std::tuple<std::size_t, int, int>>{
            {1, -1, 0}, {2, 6, 300}, {2, 7, 800}, {2, 8, 1300}, {4, -1, 1800}, {3, -1, 4600}}));
}

TEST(ReportPages, AnEmptyReportHasOnePageWithItsHeadersAndFooters) {
    const auto pages = report::Paginate(bands(1000, 500), rows(0), 5000);
    ASSERT_EQ(pages.size(), 1u);
    // With no rows the report footer moves up to 1300, right under the two headers.
    EXPECT_EQ(placed(pages[0]), (std::vector<std::tuple<std::size_t, int, int>>{
                                    {0, -1, 0}, {1, -1, 1000}, {4, -1, 1300}, {3, -1, 4600}}));
}

TEST(ReportPages, AGrowingTextBoxMakesItsLineTallerOnlyForALongerText) {
    const auto sections = bands(1000, 285);
    EXPECT_EQ(report::DetailHeight(sections[2], {"short"}), 285);
    const QString longText = QString("probka z partii dwunastej suszona godzine ").repeated(3);
    // The text has 126 characters and has to wrap in a box 1000 wide, so the line must grow past
    // 855, three times its set height.
    EXPECT_GT(report::DetailHeight(sections[2], {longText}), 3 * 285);
}

} // namespace
