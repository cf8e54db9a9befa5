/*
 * Runs each test body twice, once for the upper and once for the lower acceptance limit, so both
 * must obey the same rules. The fixture's helpers turn the LimitCase parameter into the matching
 * check box, text box, setting keys and handlers. A test changes the controls, calls the handler
 * directly, then reads back the control and the stored setting.
 */
#include "app/acquisition/acceptance_limits.h"

#include "app/core/program_settings.h"

#include "tests/app/acquisition/acquisition_fixture.h"

#include <gtest/gtest.h>

namespace {

struct LimitCase {
    const char* name;
    bool upper;
};

class AcceptanceLimitsTest : public ::testing::TestWithParam<LimitCase> {
protected:
    test::AcquisitionFixture f;
    AcceptanceLimits limits{f.state, *f.form.ChMax, *f.form.txtMax, *f.form.ChMin, *f.form.txtMin};

    bool upper() const { return GetParam().upper; }
    ui::CheckBox& box() { return upper() ? *f.form.ChMax : *f.form.ChMin; }
    ui::TextBox& text() { return upper() ? *f.form.txtMax : *f.form.txtMin; }
    const SettingKey& onKey() const { return upper() ? SettingKeys::kMax : SettingKeys::kMin; }
    const SettingKey& valueKey() const {
        return upper() ? SettingKeys::kWartMax : SettingKeys::kWartMin;
    }
    void click() { upper() ? limits.ChMax_Click() : limits.ChMin_Click(); }
    // The cancel flag must come back as 0 even for text that holds no number, so bad input never
    // traps the user in the box.
    void validate() {
        int cancel = 0;
        upper() ? limits.txtMax_Validate(cancel) : limits.txtMin_Validate(cancel);
        EXPECT_EQ(cancel, 0);
    }
};

TEST_P(AcceptanceLimitsTest, TickingShowsTheStoredLimitAndUntickingHidesIt) {
    WriteSetting(f.state, valueKey(), "12,6");
    box().setValue(1);
    click();
    EXPECT_FALSE(text().isHidden());
    EXPECT_EQ(text().Text(), "12.6");
    EXPECT_EQ(ReadSetting(f.state, onKey()), "1");

    // 99 is typed but not validated; its survival shows that unticking just hides the box and does
    // not reload the stored 12,6.
    text().setText("99");
    box().setValue(0);
    click();
    EXPECT_TRUE(text().isHidden());
    EXPECT_EQ(text().Text(), "99");
    EXPECT_EQ(ReadSetting(f.state, onKey()), "0");
}

TEST_P(AcceptanceLimitsTest, LeavingTheBoxStoresAndShowsTheNormalisedNumber) {
    // The comma becomes a point and the unit is dropped; text without a number, such as abc below,
    // becomes 0.
    text().setText("12,75 g");
    validate();
    EXPECT_EQ(ReadSetting(f.state, valueKey()), "12.75");
    EXPECT_EQ(text().Text(), "12.75");
    text().setText("abc");
    validate();
    EXPECT_EQ(text().Text(), "0");
}

INSTANTIATE_TEST_SUITE_P(Limits, AcceptanceLimitsTest,
                         ::testing::Values(LimitCase{"Upper", true}, LimitCase{"Lower", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
