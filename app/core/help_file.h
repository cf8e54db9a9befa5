#pragma once
// The help file that belongs to a language file: same name with "lag" turned into "chm".
#include <QString>

struct ProgramState;

// The language file name with every "lag" replaced by "chm", letter case significant
// (Deutsch.lag gives Deutsch.chm, Flagowy.lag gives Fchmowy.chm, Deutsch.LAG stays as it is).
QString HelpFileName(const QString& plikJezykowy);

// ProgramFolder + "/Language/" + PlikPomocy when PlikPomocy is a bare file name and a file of
// that name is anywhere in the tree below the folder "Language"; otherwise the English help file in
// that folder, whether or not it exists.
QString HelpFilePath(const ProgramState& state);
