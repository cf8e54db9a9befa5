/*
 * Runs the sqlite3 command-line tool as a separate process, either once for one piece of SQL or as
 * a session fed through standard input. A session prints a marker after each piece of SQL, and the
 * answer is whatever came before that marker.
 */
#include "tests/support/outside_program.h"

#include <gtest/gtest.h>

namespace test {

namespace {

constexpr int kTimeoutMs = 30000;
const QByteArray kDone = "--done--";

} // namespace

QString outsideSql(const QString& path, const QString& sql) {
    QProcess tool;
    tool.start("sqlite3", {"-batch", path, sql});
    EXPECT_TRUE(tool.waitForFinished(kTimeoutMs)) << "sqlite3 did not finish";
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

void killWriterHoldingLog(const QString& path, const QString& sql) {
    OutsideSession writer(path);
    writer.run("pragma journal_mode = wal; " + sql);
    writer.killHard();
}

OutsideSession::OutsideSession(const QString& path) {
    m_tool.start("sqlite3", {"-batch", path});
    EXPECT_TRUE(m_tool.waitForStarted(kTimeoutMs)) << "sqlite3 did not start";
}

OutsideSession::~OutsideSession() {
    // End of input lets the tool close the database and exit by itself; the kill is for one that
    // hangs.
    m_tool.closeWriteChannel();
    if (!m_tool.waitForFinished(kTimeoutMs))
        m_tool.kill();
    m_tool.waitForFinished();
}

void OutsideSession::killHard() {
    m_tool.kill();
    m_tool.waitForFinished(kTimeoutMs);
}

QString OutsideSession::run(const QString& sql) {
    // The SQL must end with a semicolon: inside an open statement the tool takes the .print line
    // as more SQL, and no marker comes.
    m_tool.write(sql.toUtf8() + "\n.print " + kDone + "\n");
    QByteArray printed;
    while (!printed.contains(kDone)) {
        if (!m_tool.waitForReadyRead(kTimeoutMs)) {
            ADD_FAILURE() << "sqlite3 gave no answer to: " << sql.toStdString()
                          << m_tool.readAllStandardError().toStdString();
            return {};
        }
        printed += m_tool.readAllStandardOutput();
    }
    return QString::fromUtf8(printed.left(printed.indexOf(kDone))).trimmed();
}

} // namespace test
