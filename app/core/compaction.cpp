#include "app/core/compaction.h"

#include "app/core/live_store.h"
#include "platform/core/runtime_error.h"
#include "platform/core/whole_file.h"
#include "platform/db/connection_text.h"
#include "platform/db/database_rewrite.h"
#include "platform/db/jet_engine.h"
#include "platform/db/jet_error.h"

#include <QFile>
#include <QFileInfo>

namespace Module1 {

namespace {

// Where an older version noted, from its first copy until its second was done, the name of the
// file dane2.mdb was copied from: it had deleted that file between the two.
QString originRecordOf(const QString& scratch) {
    return scratch + QStringLiteral(".origin");
}

// A file name as the engine reads it from a connection text.
QString fileOf(const QString& path) {
    return db::dataSourceOf(CompactionConnectionText(path));
}

QString readOrigin(const QString& scratch) {
    QFile record(originRecordOf(scratch));
    if (!record.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(record.readAll());
}

// Clears dane2.mdb before a compaction. A copy whose file is missing (an older version stopped
// between its two copies) is first copied back under that file's name; a copy of unknown origin
// stays while the file to compact is missing.
void settleScratch(const QString& scratch, const QString& file,
                   const CompactDatabaseFunction& compact) {
    const QString origin = readOrigin(scratch);
    if (!origin.isEmpty() && !QFileInfo::exists(origin))
        compact(CompactionConnectionText(scratch), CompactionConnectionText(origin));
    else if (origin.isEmpty() && !QFileInfo::exists(file))
        return;
    db::RemoveDatabaseFile(scratch);
    rt::RemoveFile(originRecordOf(scratch));
}

// Any failure ends the compaction at once, without a message; the flag tells the closing
// window whether to try again, and the fifth failed attempt counts as done.
void endOnFailure(ProgramState& state, const std::function<void()>& compaction) {
    try {
        compaction();
    } catch (const rt::RuntimeError&) {
        state.BazaSkompaktowana = state.LicznikKompaktowan == 5;
    }
}

} // namespace

void KompaktujBaze(ProgramState& state, const QString& programFolder, const QString& path,
                   const CompactDatabaseFunction& compact) {
    ++state.LicznikKompaktowan;
    endOnFailure(state, [&] {
        const QString scratch = fileOf(programFolder + QStringLiteral("\\dane2.mdb"));
        const QString file = fileOf(path);
        if (QFileInfo::exists(scratch))
            settleScratch(scratch, file, compact);
        // A file in use fails before its copy is made: it would not be rewritten.
        if (!db::FreeToRewrite(file))
            db::raiseJet(db::JetFailure::FileInUse, file);
        compact(CompactionConnectionText(file), CompactionConnectionText(scratch));
        // The compacted content goes back into the file where it is: another program may have
        // it open, and what it writes meanwhile is compacted with the rest.
        db::CompactDatabaseFile(file);
        state.BazaSkompaktowana = true;
    });
}

void KompaktujBaze(ProgramState& state, const QString& programFolder, const QString& path) {
    KompaktujBaze(state, programFolder, path, jro::JetEngine::CompactDatabase);
}

} // namespace Module1
