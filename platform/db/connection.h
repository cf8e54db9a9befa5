#pragma once
// A connection opened by a connection text, for running statements of the engine's SQL.
#include <QString>

#include <memory>

namespace db {

class DatabaseFile;

class Connection {
public:
    void Open(const QString& connectionText);
    // Runs one statement that returns no rows; returns the number of rows it changed.
    int Execute(const QString& sql);
    void Close();
    bool isOpen() const { return m_file != nullptr; }
    std::shared_ptr<DatabaseFile> file() const { return m_file; }

private:
    std::shared_ptr<DatabaseFile> m_file;
};

} // namespace db
