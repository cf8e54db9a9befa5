#include "app/core/compaction.h"

#include "app/core/live_store.h"
#include "platform/core/runtime_error.h"
#include "platform/core/whole_file.h"
#include "platform/db/connection_text.h"
#include "platform/db/file_replacement.h"
#include "platform/db/jet_engine.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Module1 {

namespace {

// The name of the file dane2.mdb was copied from is kept beside it from the first copy until
// the second one is done, so any later call knows whose only copy it may be holding.
QString originRecordOf(const QString& scratch) {
    return scratch + QStringLiteral(".origin");
}

// A file name as the engine reads it from a connection text.
QString fileOf(const QString& path) {
    return db::dataSourceOf(CompactionConnectionText(path));
}

[[noreturn]] void failStep(const QString& what) {
    rt::raise(rt::kPathFileAccessError, what);
}

void writeOrigin(const QString& scratch, const QString& origin) {
    QSaveFile record(originRecordOf(scratch));
    if (!record.open(QIODevice::WriteOnly) || record.write(origin.toUtf8()) < 0 ||
        !rt::CommitWhole(record))
        failStep(QStringLiteral("cannot record the origin of ") + scratch);
}

QString readOrigin(const QString& scratch) {
    QFile record(originRecordOf(scratch));
    if (!record.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(record.readAll());
}

// Clears dane2.mdb before a compaction. A copy whose file is missing is first copied back under
// that file's name (the second step of its compaction, repeated); a copy of unknown origin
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
        // A file reached through a link is compacted where it lies; the link stays a link.
        const QString file = db::FileBehindName(fileOf(path));
        if (QFileInfo::exists(scratch))
            settleScratch(scratch, file, compact);
        compact(CompactionConnectionText(file), CompactionConnectionText(scratch));
        writeOrigin(scratch, file);
        db::RemoveDatabaseFile(file);
        compact(CompactionConnectionText(scratch), CompactionConnectionText(file));
        rt::RemoveFile(originRecordOf(scratch));
        state.BazaSkompaktowana = true;
    });
}

void KompaktujBaze(ProgramState& state, const QString& programFolder, const QString& path) {
    KompaktujBaze(state, programFolder, path, jro::JetEngine::CompactDatabase);
}

} // namespace Module1
