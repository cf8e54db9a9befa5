#pragma once
// Many writes to one file as one commit: the file's writes from construction to Commit (or to
// the end of the object's life, so a failure midway keeps what was written) reach the disk
// together. Inside a transaction already open, the object does nothing of its own.
#include <memory>

namespace db {

class DatabaseFile;

class Transaction {
public:
    explicit Transaction(std::shared_ptr<DatabaseFile> file);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits now; fails as the engine does when the file cannot take the writes.
    void Commit();

private:
    std::shared_ptr<DatabaseFile> m_file;
    bool m_open = false;
};

// Tells whether a write could begin on the file now, without waiting for another program that
// holds it.
bool WritableNow(const std::shared_ptr<DatabaseFile>& file);

} // namespace db
