#include "platform/db/jet_engine.h"

#include "platform/core/ignoring_errors.h"
#include "platform/db/connection_text.h"
#include "platform/db/database_file.h"
#include "platform/db/database_rewrite.h"
#include "platform/db/jet_error.h"

#include <QFileInfo>

namespace jro {

void JetEngine::CompactDatabase(const QString& sourceConnection, const QString& destConnection) {
    const QString source = db::dataSourceOf(sourceConnection);
    const QString target = db::dataSourceOf(destConnection);
    const auto file = db::DatabaseFile::openWithoutWaiting(source);
    file->requireMark();
    if (QFileInfo::exists(target))
        db::raiseJet(db::JetFailure::DatabaseExists, target);

    // The copy is written under a scratch name of its own and takes the target's name when
    // complete, so the target never exists half written; one a hard end left goes first.
    const QString scratch = target + QStringLiteral(".compacting");
    db::RemoveDatabaseFile(scratch);
    try {
        // The copy takes the source's sync setting; it is synced once, whole, before the rename.
        file->exec(QStringLiteral("PRAGMA synchronous = OFF"));
        db::Statement vacuum(*file, QStringLiteral("VACUUM INTO ?"));
        vacuum.bind(1, scratch);
        vacuum.step();
        db::PlaceUnderNewName(scratch, target);
    } catch (...) {
        rt::ignoringErrors([&] { db::RemoveDatabaseFile(scratch); });
        throw;
    }
}

} // namespace jro
