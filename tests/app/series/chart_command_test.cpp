// The checks of the chart command: enough rows for the mode, and Timer values in last-weighings
// mode.
#include "app/series/chart_command.h"

#include "app/series/chart_settings.h"
#include "tests/app/series/chart_fixture.h"

#include <gtest/gtest.h>

namespace {

class ChartCommand : public ::testing::Test {
protected:
    void expectRefusedWith(int message, const QString& title) {
        // The answer is queued first, because the box is shown and answered inside ChartMayOpen.
        fixture.dialogs->answerMessageBox(ui::vbOK);
        EXPECT_FALSE(ChartMayOpen(fixture.state, fixture.data.Adodc1));
        // Stops here if no box was shown, since front() on an empty list is undefined.
        ASSERT_EQ(fixture.dialogs->shown().size(), 1u);
        const ui::ScriptedDialogs::Shown& box = fixture.dialogs->shown().front();
        EXPECT_EQ(box.text, fixture.state.Komunikaty[static_cast<std::size_t>(message)]);
        EXPECT_EQ(box.style, ui::vbOKOnly);
        EXPECT_EQ(box.title, title);
    }

    test::ChartFixture fixture;
};

TEST_F(ChartCommand, AllWeighingsNeedTwoRows) {
    fixture.addWeighings(1);
    expectRefusedWith(3, fixture.state.Komunikaty[46]);
    EXPECT_EQ(fixture.state.Komunikaty[3], "Brak danych do utworzenia wykresu");
    // One row was refused and the second is enough, which fixes the limit at exactly two.
    fixture.addWeighings(1);
    EXPECT_TRUE(ChartMayOpen(fixture.state, fixture.data.Adodc1));
}

TEST_F(ChartCommand, LastWeighingsNeedTheirCount) {
    fixture.setChart(ChartSettings::kLiczba, "1");
    fixture.setChart(ChartSettings::kLiczbaPom, "10");
    fixture.addWeighings(9);
    expectRefusedWith(3, fixture.state.Komunikaty[46]);
    fixture.addWeighings(1);
    EXPECT_TRUE(ChartMayOpen(fixture.state, fixture.data.Adodc1));
}

TEST_F(ChartCommand, LastWeighingsOnRowsWithoutTimerAreRefusedWithMessageSeven) {
    fixture.setChart(ChartSettings::kLiczba, "1");
    fixture.setChart(ChartSettings::kLiczbaPom, "2");
    const QDateTime start(QDate(2024, 1, 5), QTime(10, 0));
    // Two rows meet the count of 2, so only the missing Timer values can cause the refusal. This
    // one carries the application title instead of message 46.
    fixture.addWeighing(1.5, start, std::nullopt);
    fixture.addWeighing(1.6, start.addSecs(5), std::nullopt);
    expectRefusedWith(7, fixture.state.AppTitle);
}

TEST_F(ChartCommand, LastWeighingsWithoutACountStillNeedARow) {
    // With no count stored the required number reads as 0, which an empty table would satisfy; the
    // chart is refused all the same.
    fixture.setChart(ChartSettings::kLiczba, "1");
    expectRefusedWith(3, fixture.state.Komunikaty[46]);
}

} // namespace
