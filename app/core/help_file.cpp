/*
 * Derives a help file's name from the language file's and picks the path to open, falling back to
 * English when the search finds nothing.
 */
#include "app/core/help_file.h"

#include "app/core/file_names.h"
#include "app/core/program_state.h"

#include "platform/core/ansi_text.h"
#include "platform/core/search_tree.h"

QString HelpFileName(const QString& plikJezykowy) {
    return QString(plikJezykowy).replace(QStringLiteral("lag"), QStringLiteral("chm"));
}

QString HelpFilePath(const ProgramState& state) {
    // A path of this file system: the help viewer opens it as it stands.
    const QString folder = state.ProgramFolder + QStringLiteral("/Language/");
    char found[win32::MAX_PATH] = {};
    // The bare-name test runs first, so a name with a folder part is never searched for.
    const bool exists =
        IsBareFileName(state.PlikPomocy) &&
        win32::SearchTreeForFile(ansi::fromUnicode(folder).constData(),
                                 ansi::fromUnicode(state.PlikPomocy).constData(), found) != 0;
    return folder + (exists ? state.PlikPomocy : QStringLiteral("English.chm"));
}
