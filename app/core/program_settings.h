#pragma once
// The six settings the program keeps in variables, loaded from and saved to ustawienia.ini.
#include "app/core/settings_keys.h"

#include <QString>

#include <optional>

struct ProgramState;

// ProgramFolder + "\ustawienia.ini", built anew at every access.
QString SettingsFilePath(const ProgramState& state);

// One key of ustawienia.ini read with its reader's default, or written.
QString ReadSetting(const ProgramState& state, const SettingKey& key);
bool WriteSetting(const ProgramState& state, const SettingKey& key, const QString& value);

// Where a setting lives, for a message that tells the user what to mend: the file, the section
// and the key with the value read ("/opt/pomiar/ustawienia.ini: [ustawienia] Type=x").
QString SettingLocation(const ProgramState& state, const SettingKey& key, const QString& value);

// What makes the settings file unreadable as settings, naming the file and the first line that is
// neither blank, a [section], a comment nor a key=value setting (binary garbage, for example);
// none when the file is missing or readable.
std::optional<QString> SettingsFileFault(const ProgramState& state);

namespace mUstawienia {

// Loads FastExportEnabled, FastExportFileName, PomiarShowNote, PomiarShowSave, CmdSendUnstable
// and CmdSendStable, in this order, each with its key's default. A Boolean is "True" or "False"
// in any letter case, or a number of the user's locale (0 is False, any other number True); a
// text that is neither counts as the key's default.
void WczytajUstawienia(ProgramState& state);
// Writes the six back in the same order, the Booleans as "True" or "False".
void ZapiszUstawienia(const ProgramState& state);

} // namespace mUstawienia
