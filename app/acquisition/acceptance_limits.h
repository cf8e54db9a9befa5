#pragma once
// The two acceptance limits above the grid: a check box that turns a limit on and a text box
// with its value, both kept in ustawienia.ini. The frame processor reads the boxes' texts.
#include "app/core/settings_keys.h"

struct ProgramState;

namespace ui {
class CheckBox;
class TextBox;
} // namespace ui

class AcceptanceLimits {
public:
    AcceptanceLimits(const ProgramState& state, ui::CheckBox& ChMax, ui::TextBox& txtMax,
                     ui::CheckBox& ChMin, ui::TextBox& txtMin);

    // The box ticked or unticked (by the user or by the start-up): the value box shows only
    // while the limit is on, and then holds the stored limit.
    void ChMax_Click();
    void ChMin_Click();
    // The focus leaves the value box: the number is stored normalised and shown as stored.
    void txtMax_Validate(int& Cancel);
    void txtMin_Validate(int& Cancel);

private:
    struct Limit {
        ui::CheckBox& box;
        ui::TextBox& text;
        const SettingKey& on;
        const SettingKey& value;
    };
    void click(const Limit& limit);
    void validate(const Limit& limit);

    const ProgramState& m_state;
    Limit m_max;
    Limit m_min;
};
