#pragma once
// One open database file: a SQLite connection to a file that carries our format mark. The
// engine's StDev aggregate is registered on it.
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace db {

class AggregateCache;
class Statement;

// The mark in the SQLite header that tells our database files from other SQLite files.
inline constexpr int kFormatMark = 0x504D4442;
// How long a connection waits for another program's transaction before it fails as locked.
inline constexpr int kBusyTimeoutMs = 2000;

class DatabaseFile {
public:
    // Shared is the process's one connection to the file, which commits to a write-ahead log
    // while open; Own is a connection of its own that keeps the file's journal; ReadOnly reads
    // the file as it is: no journal switched, nothing written.
    enum class Use { Shared, Own, ReadOnly };

    // Opens an existing database file; fails as the engine does on a missing or foreign file,
    // and on one without a write bit unless it is only read.
    static std::shared_ptr<DatabaseFile> open(const QString& path, Use use = Use::Shared);
    // A connection of its own to any file of the engine, ours or not, for rewriting or copying
    // it, that never waits for another program; fails on a missing file or one without a write
    // bit.
    static std::shared_ptr<DatabaseFile> openWithoutWaiting(const QString& path);
    // Creates a new, empty database file; fails when the file exists.
    static std::shared_ptr<DatabaseFile> create(const QString& path);

    // Tells whether the program works on the file: the shared connection of this process or of
    // another copy of the program has it open. Other programs on the file do not count.
    static bool workedOnByTheProgram(const QString& path);

    ~DatabaseFile();
    DatabaseFile(const DatabaseFile&) = delete;
    DatabaseFile& operator=(const DatabaseFile&) = delete;

    const QString& path() const { return m_path; }
    sqlite3* handle() const { return m_db; }

    // Runs statements that return no rows; returns the rows changed by the last one.
    int exec(const QString& sql);

    // Where the file stands: commits of other connections move dataVersion, this connection's
    // own writes move totalChanges, and those of them that may change or remove rows (anything
    // but adding rows through a recordset) move rewrites. A recordset compares stamps to tell
    // whether its copy is still the table, or lacks only rows added since.
    struct ChangeStamp {
        long long dataVersion = 0;
        long long totalChanges = 0;
        long long rewrites = 0;
        bool operator==(const ChangeStamp&) const = default;
    };
    ChangeStamp changeStamp() const;
    // Notes a write that may change or remove rows.
    void noteRewrite() { ++m_rewrites; }

    // The running totals of the aggregate queries read on this connection.
    AggregateCache& aggregates() { return *m_aggregates; }

    long long lastInsertRowid() const;
    int changes() const;

    // Runs a write that fails at once, rather than after the busy time-out, when another
    // program holds the file.
    void withoutWaiting(const std::function<void()>& write);

    // Throws the engine failure for a SQLite result code on this connection.
    [[noreturn]] void raiseLast(int resultCode) const;
    // Fails as an unrecognized format unless the file carries our format mark.
    void requireMark() const;

private:
    DatabaseFile(QString path, sqlite3* db);
    static std::shared_ptr<DatabaseFile> connect(const QString& path, int flags,
                                                 int busyTimeoutMs = kBusyTimeoutMs);

    // Sets the journal mode unless that would wait for another program; true when it is set.
    bool switchJournal(const char* mode);

    QString m_path;
    sqlite3* m_db;
    bool m_logWhileOpen = false;
    // The descriptor of the program's mark on the file, for a shared connection.
    int m_mark = -1;
    long long m_rewrites = 0;
    std::unique_ptr<AggregateCache> m_aggregates;
    // Prepared once: the stamp is read after every write of a recordset.
    mutable std::unique_ptr<Statement> m_dataVersion;
};

// A prepared statement with values bound by position (from 1).
class Statement {
public:
    Statement(const DatabaseFile& file, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int position, const QVariant& value);
    // Steps once: true when a row is ready.
    bool step();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    const char* declaredType(int column) const;
    QVariant value(int column) const;
    // The value's storage class (SQLITE_INTEGER, SQLITE_FLOAT, ..., SQLITE_NULL), and a real or
    // whole value without building a variant, for reading many rows.
    int storageClass(int column) const;
    double real(int column) const;
    qlonglong integer(int column) const;
    // A text value as its UTF-8 bytes, and a value as the file stores it (for binding it to
    // another statement unchanged); valid until the statement steps or resets.
    QByteArrayView utf8(int column) const;
    sqlite3_value* storedValue(int column) const;
    // Binds a value as another statement read it from a file.
    void bindStored(int position, const sqlite3_value* value);

private:
    const DatabaseFile& m_file;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace db
