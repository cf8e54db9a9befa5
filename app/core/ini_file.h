#pragma once
// Reading and writing one key of an INI file (the settings file, the language files), through
// the private-profile functions. File names are full paths.
#include <QString>

namespace INI {

// The value of Key in Section of FileName, or Default when the file, the section or the key is
// missing or the value has 999 characters or more (it does not fit the 1000-character buffer).
// A key present with an empty value gives "". Never fails.
QString GetINI(const QString& FileName, const QString& Section, const QString& Key,
               const QString& Default);

// The value of Key in Section of FileName whatever its length; "" when it is missing.
QString GetWholeINI(const QString& FileName, const QString& Section, const QString& Key);

// Writes Key=Value into Section of FileName, creating file, section and key as needed. Tells
// whether the write succeeded.
bool WriteINI(const QString& FileName, const QString& Section, const QString& Key,
              const QString& Value);

} // namespace INI
