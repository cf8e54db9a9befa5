#pragma once
// Copying rows from one file into a table of another, one row at a time, with each value bound
// as the source file stores it: no value is built for the program on the way, so a long copy
// costs little more than the engine's own reading and writing.
#include <QString>

#include <memory>

struct sqlite3_stmt;

namespace db {

class DatabaseFile;

class RowCopy {
public:
    // `values` are the select's column expressions, in the order of the parameters of
    // `insert`, which stores them in the target; `table` is the source table they are read from.
    RowCopy(std::shared_ptr<DatabaseFile> source, const QString& table, const QString& values,
            std::shared_ptr<DatabaseFile> target, const QString& insert);
    ~RowCopy();
    RowCopy(const RowCopy&) = delete;
    RowCopy& operator=(const RowCopy&) = delete;

    // Copies the row with the rowid; false when the source has no such row. Rows are asked for
    // in rowid order: the copy walks the source and reads it until paused. Fails as the engine
    // does when the target refuses the row, which is then not stored.
    [[nodiscard]] bool copy(long long rowid);
    // Lets go of the source, so others may write it; the next copy starts a new walk.
    void pause();

private:
    std::shared_ptr<DatabaseFile> m_source;
    std::shared_ptr<DatabaseFile> m_target;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    bool m_walking = false;
    int m_stepped = 0; // the select's last step result while walking
};

} // namespace db
