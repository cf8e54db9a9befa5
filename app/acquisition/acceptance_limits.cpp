/*
 * Serves the maximum and the minimum limit with one pair of routines: each limit bundles its two
 * controls with its two setting keys, and the event handlers only choose the bundle. The settings
 * hold the master copy, from which the text box is refilled after a tick or an edit.
 */
#include "app/acquisition/acceptance_limits.h"

#include "app/acquisition/number_checks.h"
#include "app/core/program_settings.h"

#include "platform/ui/check_box.h"
#include "platform/ui/text_box.h"

AcceptanceLimits::AcceptanceLimits(const ProgramState& state, ui::CheckBox& ChMax,
                                   ui::TextBox& txtMax, ui::CheckBox& ChMin, ui::TextBox& txtMin)
    : m_state(state), m_max{ChMax, txtMax, SettingKeys::kMax, SettingKeys::kWartMax},
      m_min{ChMin, txtMin, SettingKeys::kMin, SettingKeys::kWartMin} {}

void AcceptanceLimits::ChMax_Click() {
    click(m_max);
}

void AcceptanceLimits::ChMin_Click() {
    click(m_min);
}

void AcceptanceLimits::txtMax_Validate(int&) {
    validate(m_max);
}

void AcceptanceLimits::txtMin_Validate(int&) {
    validate(m_min);
}

void AcceptanceLimits::click(const Limit& limit) {
    const int value = limit.box.Value();
    limit.text.setHidden(value == 0);
    WriteSetting(m_state, limit.on, QString::number(value));
    // Unticking writes only the switch, so the stored number survives and returns on the next
    // tick.
    if (value != 0)
        limit.text.setText(INI::NormalizeNumber(ReadSetting(m_state, limit.value)));
}

void AcceptanceLimits::validate(const Limit& limit) {
    WriteSetting(m_state, limit.value, INI::NormalizeNumber(limit.text.Text()));
    limit.text.setText(ReadSetting(m_state, limit.value));
}
