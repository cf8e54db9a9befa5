#pragma once
// The language file: an INI file in the folder "Language" of the program folder whose keys are
// the built-in texts (or message numbers) and whose values are the texts to show. A lookup that
// finds nothing writes the built-in text back, so the file fills itself with what is still to
// be translated.
#include <QString>

#include <optional>

struct ProgramState;

namespace modOpisyDodatkowe {

// ProgramFolder + "\Language\" + PlikJezykowy; none when PlikJezykowy is not a bare file name
// ending ".lag", which counts as a missing language file that is never written.
std::optional<QString> LanguageFilePath(const ProgramState& state);

// The text of Key in Section of the current language file. A missing or empty key receives
// Default, which is written into the file and returned. A text too long for the settings
// reader is read whole and returned, never overwritten. Without a language file path every
// lookup gives Default.
QString LangString(const ProgramState& state, const QString& Section, const QString& Key,
                   const QString& Default);

} // namespace modOpisyDodatkowe
