#pragma once
// Compaction of a database file into a new one, as the engine's replication objects offer it.
#include <QString>

namespace jro {

class JetEngine {
public:
    // Writes a compacted, complete copy of the source file under the target's name, reading the
    // source as the engine reads it beside other programs. Fails before anything is written
    // when the source is missing, no database of ours, without a write bit or inside another
    // program's transaction, or when the target exists; the target appears whole or not at
    // all, and never in place of a file that appeared under its name meanwhile.
    static void CompactDatabase(const QString& sourceConnection, const QString& destConnection);
};

} // namespace jro
