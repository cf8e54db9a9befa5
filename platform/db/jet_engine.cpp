#include "platform/db/jet_engine.h"

#include "platform/db/connection_text.h"
#include "platform/db/database_file.h"
#include "platform/db/file_replacement.h"
#include "platform/db/jet_error.h"

#include <QFile>
#include <QFileInfo>

namespace jro {

void JetEngine::CompactDatabase(const QString& sourceConnection, const QString& destConnection) {
    const QString source = db::dataSourceOf(sourceConnection);
    const QString target = db::dataSourceOf(destConnection);
    if (!QFileInfo(source).isFile())
        db::raiseJet(db::JetFailure::FileNotFound, source);
    if (QFileInfo::exists(target))
        db::raiseJet(db::JetFailure::DatabaseExists, target);
    const db::ExclusiveUse exclusive(source);
    const auto file = db::DatabaseFile::open(source, db::DatabaseFile::Use::AlreadyExclusive);

    // The copy is written under a scratch name and renamed when complete, so the target never
    // exists half written.
    const QString scratch = target + QStringLiteral(".compacting");
    QFile::remove(scratch);
    try {
        // The copy takes the source's sync setting; it is synced once, whole, before the rename.
        file->exec(QStringLiteral("PRAGMA synchronous = OFF"));
        db::Statement vacuum(*file, QStringLiteral("VACUUM INTO ?"));
        vacuum.bind(1, scratch);
        vacuum.step();
        db::ReplaceDatabaseFile(scratch, target);
    } catch (...) {
        QFile::remove(scratch);
        throw;
    }
}

} // namespace jro
