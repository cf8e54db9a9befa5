#pragma once
// Compaction of a database file through the scratch copy dane2.mdb in the program folder.
#include "app/core/program_state.h"

#include <QString>

#include <functional>

namespace Module1 {

// The engine's compaction from one connection text to another.
using CompactDatabaseFunction = std::function<void(const QString&, const QString&)>;

// Compacts the file at `path` into a new dane2.mdb, which stays in the folder, and then in place,
// so the file keeps its name, its log and every program that has it open. Never reports a
// failure: the state's BazaSkompaktowana tells whether it worked (or the fifth attempt since the
// count was reset failed). A copy in dane2.mdb whose file is missing (an older version stopped
// between its two copies) is first brought back under that file's name; it is never deleted
// while that file is missing.
void KompaktujBaze(ProgramState& state, const QString& programFolder, const QString& path,
                   const CompactDatabaseFunction& compact);
void KompaktujBaze(ProgramState& state, const QString& programFolder, const QString& path);

} // namespace Module1
