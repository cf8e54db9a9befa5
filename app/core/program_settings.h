#pragma once
// The six settings the program keeps in variables, loaded from and saved to ustawienia.ini.
#include "app/core/settings_keys.h"

#include <QString>

struct ProgramState;

// ProgramFolder + "\ustawienia.ini", built anew at every access.
QString SettingsFilePath(const ProgramState& state);

// One key of ustawienia.ini read with its reader's default, or written.
QString ReadSetting(const ProgramState& state, const SettingKey& key);
bool WriteSetting(const ProgramState& state, const SettingKey& key, const QString& value);

namespace mUstawienia {

// Loads FastExportEnabled, FastExportFileName, PomiarShowNote, PomiarShowSave, CmdSendUnstable
// and CmdSendStable, in this order, each with its key's default. A Boolean is "True" or "False"
// in any letter case, or a number of the user's locale (0 is False, any other number True); a
// text that is neither counts as the key's default.
void WczytajUstawienia(ProgramState& state);
// Writes the six back in the same order, the Booleans as "True" or "False".
void ZapiszUstawienia(const ProgramState& state);

} // namespace mUstawienia
