#pragma once
// Copying rows into a table of a file, one row at a time, each value bound as the source file
// stores it: no value is built for the program on the way, so a long copy costs little more
// than the engine's own reading and writing.
#include "platform/db/database_file.h"

#include <QString>

#include <memory>

namespace db {

class TableWalk;

class RowCopy {
public:
    // `insert` stores the values the walk reads, in their order, in the target.
    RowCopy(TableWalk& source, std::shared_ptr<DatabaseFile> target, const QString& insert);

    // Copies the source's row with the rowid; false when the source has no such row. Fails as
    // the engine does when the target refuses the row, which is then not stored.
    [[nodiscard]] bool copy(long long rowid);

private:
    TableWalk& m_source;
    std::shared_ptr<DatabaseFile> m_target;
    Statement m_insert;
};

} // namespace db
