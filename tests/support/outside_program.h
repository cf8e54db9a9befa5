#pragma once
// Another program of the user's on a database file: the stock engine's command-line tool, as a
// backup script or a report tool would use it beside the program.
#include <QProcess>
#include <QString>

namespace test {

// Runs SQL in a run of the tool of its own and returns what it printed, trimmed.
QString outsideSql(const QString& path, const QString& sql);

// Runs SQL in a write-ahead log, then kills the tool that ran it, as a hard end would: the file's
// log stays beside it, holding what the SQL wrote.
void killWriterHoldingLog(const QString& path, const QString& sql);

// A run of the tool that keeps the file open between its statements.
class OutsideSession {
public:
    explicit OutsideSession(const QString& path);
    ~OutsideSession();
    OutsideSession(const OutsideSession&) = delete;
    OutsideSession& operator=(const OutsideSession&) = delete;

    // Runs SQL and returns what it printed, trimmed, once the tool has finished with it.
    QString run(const QString& sql);
    // Kills the tool (SIGKILL) with the file open: what it keeps beside the file stays there.
    void killHard();

private:
    QProcess m_tool;
};

} // namespace test
