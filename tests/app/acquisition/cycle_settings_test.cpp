/*
 * Checks how the settings of cycle work are read: the period typed in seconds, the on/off switch
 * and the first time window. The period text is turned into half-second ticks, a corrected text
 * for the box and a label, and the three agree on their limits. The switch and the window go
 * through the shared state and the cycle table of the acquisition fixture.
 */
#include "app/acquisition/cycle_settings.h"

#include "platform/core/runtime_error.h"
#include "platform/core/user_locale.h"
#include "platform/db/recordset.h"
#include "platform/profile/app_setting.h"
#include "tests/app/acquisition/acquisition_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class CycleSettingsTest : public ::testing::Test {
protected:
    // The expected texts use the decimal comma and short date of this locale. The destructor puts
    // the user's locale back, since the setting is global.
    CycleSettingsTest() { rt::setUserLocale(QLocale(QLocale::Polish, QLocale::Poland)); }
    ~CycleSettingsTest() override { rt::resetUserLocale(); }
};

TEST_F(CycleSettingsTest, ThePeriodCountsHalfSecondsRoundingTiesToEven) {
    // Ticks are twice the seconds. 0.75 gives 1.5 and rounds to 2, and 1.25 gives 2.5 and also
    // rounds to 2. Comma and point are both accepted, text after the number is ignored, and a
    // value too large for 32 bits stops at the maximum.
    const std::vector<std::pair<QString, std::int32_t>> cases = {
        {"1,5", 3},   {"0,5", 1}, {"0.75", 2}, {"1.25", 2},  {"2", 4},
        {"", 0},      {"abc", 0}, {"-3", -6},  {"1e30", std::numeric_limits<std::int32_t>::max()},
        {"90 s", 180},
    };
    for (const auto& [text, ticks] : cases)
        EXPECT_EQ(CycleSettings::PeriodTicks(text), ticks) << text.toStdString();
}

TEST_F(CycleSettingsTest, ThePeriodBoxKeepsANumberOfAtLeastHalfASecondInTheLocaleForm) {
    // 117964800 seconds are 32768 hours. From there on the box falls back to 0,5, as it does for
    // text and for values below half a second.
    const std::vector<std::pair<QString, QString>> cases = {
        {"1.5", "1,5"}, {"1,5", "1,5"}, {"0,3", "0,5"},    {"0", "0,5"},
        {"abc", "0,5"}, {"0,7", "0,7"}, {"", "0,5"},       {"-4", "0,5"},
        {"90", "90"},   {"1e20", "0,5"}, {"117964800", "0,5"}, {"117964799", "117964799"},
    };
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(CycleSettings::CheckedPeriodText(typed), kept) << typed.toStdString();
}

TEST_F(CycleSettingsTest, ThePeriodLabelShowsATimeOfDayAndDaysFrom24Hours) {
    // The label shows the period after rounding to ticks: 0,7 becomes one tick, so half a second.
    // 90000 seconds are one day and one hour, and the day appears as the date after day zero,
    // 1899-12-30.
    const std::vector<std::pair<QString, QString>> cases = {
        {"", "00:00:00"},
        {"1,5", "00:00:01,5"},
        {"0,7", "00:00:00,5"},
        {"90", "00:01:30"},
        {"3725", "01:02:05"},
        {"86400", rt::ShortDateText(QDate(1899, 12, 31))},
        {"90000", rt::ShortDateText(QDate(1899, 12, 31)) + " 01:00:00"},
    };
    for (const auto& [period, label] : cases)
        EXPECT_EQ(CycleSettings::PeriodLabelText(period), label) << period.toStdString();
}

TEST_F(CycleSettingsTest, APeriodOf32768HoursIsTooLargeToShow) {
    // One second less is 32767 hours, 59 minutes and 59 seconds. Those hours are 1365 days and 7
    // hours, hence the ending 07:59:59.
    EXPECT_EQ(CycleSettings::PeriodLabelText("117964799").right(8), "07:59:59");
    EXPECT_THROW(CycleSettings::PeriodLabelText("117964800"), rt::RuntimeError);
    EXPECT_THROW(CycleSettings::PeriodLabelText("1e20"), rt::RuntimeError);
}

TEST(CycleSettings, CycleWorkIsOnOnlyWhenTheSwitchReadsOne) {
    test::AcquisitionFixture f;
    // Here a comma ends the number, unlike in the period: "1,5" reads as 1 and is on, while "1.5"
    // reads as one and a half and is off. Leading blanks and trailing text do not matter.
    for (const auto& [stored, on] : std::vector<std::pair<QString, bool>>{
             {"", false}, {"0", false}, {"1", true}, {"1,0", true}, {"1,5", true}, {"1.5", false},
             {"2", false}, {" 1x", true}}) {
        CycleSettings::save(f.state, "Cykl", stored);
        EXPECT_EQ(CycleSettings::CycleWorkOn(f.state), on) << stored.toStdString();
    }
}

TEST(CycleSettings, TheFirstCycleWindowBecomesCurrentAndAnEmptyTableKeepsTheOldOne) {
    test::AcquisitionFixture f;
    f.state.CyklZakres(1) = 7;
    f.state.CyklZakres(2) = 8;
    CycleSettings::LoadFirstCycleWindow(f.state, f.data.Adodc4);
    EXPECT_EQ(f.state.CyklZakres(1), 7);
    EXPECT_EQ(f.state.CyklZakres(2), 8);

    f.startCycleWork({{5, 10}, {20, 30}});
    // Leaves the table on its last window, so the values 5 and 10 can appear only if loading goes
    // back to the first row.
    f.data.Adodc4.recordset()->MoveLast();
    CycleSettings::LoadFirstCycleWindow(f.state, f.data.Adodc4);
    EXPECT_EQ(f.data.Adodc4.recordset()->AbsolutePosition(), 1);
    EXPECT_EQ(f.state.CyklZakres(1), 5);
    EXPECT_EQ(f.state.CyklZakres(2), 10);
}

} // namespace
