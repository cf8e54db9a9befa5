/*
 * Looks up a text with a quick bounded read, then an unbounded one, and writes the default when
 * both give nothing. A lookup can therefore change the language file.
 */
#include "app/core/language.h"

#include "app/core/file_names.h"
#include "app/core/ini_file.h"
#include "app/core/program_state.h"

namespace modOpisyDodatkowe {

std::optional<QString> LanguageFilePath(const ProgramState& state) {
    if (!IsBareFileName(state.PlikJezykowy) ||
        !state.PlikJezykowy.endsWith(QStringLiteral(".lag"), Qt::CaseInsensitive))
        return std::nullopt;
    return state.ProgramFolder + QStringLiteral("\\Language\\") + state.PlikJezykowy;
}

QString LangString(const ProgramState& state, const QString& Section, const QString& Key,
                   const QString& Default) {
    const std::optional<QString> path = LanguageFilePath(state);
    if (!path)
        return Default;
    const QString& file = *path;
    // The default given is empty, so an empty result covers a missing key, an empty value and an
    // over-long one alike.
    QString value = INI::GetINI(file, Section, Key, QString());
    if (!value.isEmpty())
        return value;
    // GetINI reads a text of 999 characters or more as missing; such a translation must stay.
    QString whole = INI::GetWholeINI(file, Section, Key);
    if (!whole.isEmpty())
        return whole;
    // The result is not checked: when the write fails, the caller still gets its text.
    INI::WriteINI(file, Section, Key, Default);
    return Default;
}

} // namespace modOpisyDodatkowe
