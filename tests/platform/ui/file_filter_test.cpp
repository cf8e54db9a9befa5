/*
 * Checks how a filter string is split into descriptions with their patterns, and how such a pair
 * becomes a name filter with blanks between the patterns.
 */
#include "platform/ui/file_filter.h"

#include <gtest/gtest.h>

namespace {

using ui::FileFilter;

TEST(FileFilter, SplitsDescriptionAndPatternPairs) {
    struct Case {
        QString filter;
        std::vector<FileFilter> expected;
    };
    // A semicolon separates patterns only; the one inside the description "Export CSV[;] (*.csv)"
    // must stay.
    const Case cases[] = {
        {"Pliki wazen (*.ser)|*.ser", {{"Pliki wazen (*.ser)", {"*.ser"}}}},
        {"Pliki wazen (*.ser)|*.ser|Export CSV[;] (*.csv)|*.csv",
         {{"Pliki wazen (*.ser)", {"*.ser"}}, {"Export CSV[;] (*.csv)", {"*.csv"}}}},
        {"Teksty|*.txt;*.log", {{"Teksty", {"*.txt", "*.log"}}}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::parseFileFilter(c.filter), c.expected) << c.filter.toStdString();
}

TEST(FileFilter, NameFilterPutsThePatternsInTheLastParentheses) {
    EXPECT_EQ(ui::toNameFilter({"Teksty", {"*.txt", "*.log"}}), "Teksty (*.txt *.log)");
}

} // namespace
