// The chart settings as every reader takes them, and the query of the chart's rows.
#include "app/series/chart_settings.h"

#include "tests/app/series/chart_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace ChartSettings;

TEST(ChartSettings, TheCountIsTheLeadingNumberRoundedHalfToEvenAndNeverOutOfRange) {
    struct Case {
        const char* text;
        int count;
    };
    // The halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Negative or too large
    // numbers become 0 and are not clamped to the nearest limit.
    const Case cases[] = {
        {"10", 10}, {"2.5", 2}, {"3.5", 4}, {"25 g", 25}, {"", 0},
        {"abc", 0}, {"-5", 0},  {"1e12", 0}, {"999", 999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lastCount(QString::fromUtf8(c.text)), c.count) << c.text;
}

TEST(ChartSettings, TheQueryTakesTheLastWeighingsByTimeOrAllInTableOrder) {
    // Descending time makes "top" pick the newest rows, so they also arrive newest first.
    EXPECT_EQ(chartRowsQuery(true, 10),
              "select top 10 lptekst, masa from pomiary order by godzina desc");
    EXPECT_EQ(chartRowsQuery(false, 10), "select lptekst, masa from pomiary;");
}

TEST(ChartSettings, StoredSettingsChooseTheQueryAndATextThatIsNoCountGivesNoRows) {
    test::ChartFixture fixture;
    // The fixture's settings start empty, and without a stored mode all rows are chosen.
    EXPECT_EQ(chartRowsQuery(fixture.state), "select lptekst, masa from pomiary;");
    fixture.setChart(kLiczba, "1");
    fixture.setChart(kLiczbaPom, "25");
    EXPECT_EQ(chartRowsQuery(fixture.state),
              "select top 25 lptekst, masa from pomiary order by godzina desc");
    // A hand-edited count never reaches the SQL as text.
    fixture.setChart(kLiczbaPom, "-5; drop table pomiary");
    // The leading number is -5, which counts as 0, and the rest of the text is dropped.
    EXPECT_EQ(chartRowsQuery(fixture.state),
              "select top 0 lptekst, masa from pomiary order by godzina desc");
    // Runs the query on the real store, to show that "top 0" is accepted there and yields no rows.
    fixture.chartRowsFromSettings();
    EXPECT_EQ(fixture.data.Adodc3.recordset()->RecordCount(), 0);
}

TEST(ChartSettings, DecimalSettingsReadACommaAsThePoint) {
    test::ChartFixture fixture;
    fixture.setChart(kMax, "12,5");
    fixture.setChart(kOYMin, "-1,5");
    // The fraction matters here: the switch has to be recognised by its number, not by comparing
    // the text with "1".
    fixture.setChart(kLiczba, "1,0");
    EXPECT_EQ(decimal(fixture.state, kMax), 12.5);
    EXPECT_EQ(decimal(fixture.state, kOYMin), -1.5);
    // The mode's switch is read as stored: "1,0" reads 1.
    EXPECT_TRUE(lastWeighings(fixture.state));
}

} // namespace
