#pragma once
// Compaction of a database file into a new one, as the engine's replication objects offer it.
#include <QString>

namespace jro {

class JetEngine {
public:
    // Writes a compacted, complete copy of the source file under the target's name. Fails
    // before anything is written when the source is missing, open (by this process or
    // another) or no database of ours, or when the target exists; the target appears whole
    // or not at all.
    static void CompactDatabase(const QString& sourceConnection, const QString& destConnection);
};

} // namespace jro
