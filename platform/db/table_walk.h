#pragma once
// A walk through the rows of a table in rowid order that reads each row's values as the file
// stores them, building no value for the program: the way to read many rows quickly. The walk
// holds a read of the file until it is paused.
#include "platform/db/database_file.h"

#include <QByteArrayView>
#include <QString>

#include <memory>

namespace db {

class TableWalk {
public:
    // How the file holds a value.
    enum class Stored { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 };

    // `values`: the column expressions read from each row of `table`, in their order.
    TableWalk(std::shared_ptr<DatabaseFile> file, const QString& table, const QString& values);

    // Stands on the row with the rowid; false when the table has no such row. Rows are best
    // asked for in rowid order: an earlier one starts the walk again.
    [[nodiscard]] bool moveTo(long long rowid);
    // Lets go of the file, so others may write it; the next move starts a new walk.
    void pause();

    // The current row's values, by their place in `values` (from 0), valid until the walk
    // moves or pauses; a text is its UTF-8 bytes.
    int columnCount() const;
    Stored stored(int column) const;
    long long integer(int column) const;
    double real(int column) const;
    QByteArrayView text(int column) const;
    sqlite3_value* value(int column) const;

private:
    // Steps the select; a failure ends the walk (the select is reset) and is raised.
    bool step();

    std::shared_ptr<DatabaseFile> m_file;
    // The rowid is read first, before the values.
    Statement m_select;
    bool m_walking = false;
    bool m_onRow = false; // while walking: the select stands on a row
};

} // namespace db
