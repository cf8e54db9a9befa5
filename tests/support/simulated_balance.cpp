/*
 * Starts the balance simulator as a child process and learns from the first line it prints
 * whether, and at which port, it can be reached. Later lines are read only when a test asks for
 * the commands received.
 */
#include "tests/support/simulated_balance.h"

#include "tests/support/wait.h"

#include <QRegularExpression>

#include <sched.h>
#include <sys/resource.h>

namespace test {

SimulatedBalance::SimulatedBalance(quint16 port, const QStringList& options) {
    // Port 0 lets the system choose, so the real number comes from the printed line. Without a
    // match the port stays 0 and ready() is false.
    const auto match = QRegularExpression(R"(^listening 127\.0\.0\.1:(\d+)$)")
                           .match(startWith(QStringList{"--tcp", QString::number(port)} + options));
    if (match.hasMatch())
        m_port = static_cast<quint16>(match.captured(1).toUInt());
}

SimulatedBalance::SimulatedBalance(const QString& link, const QStringList& options) {
    m_ready = startWith(QStringList{"--pty", "--link", link} + options).startsWith("pty ");
}

void SimulatedBalance::runAhead() {
    const auto balance = static_cast<pid_t>(m_process.processId());
    sched_param realTime{};
    realTime.sched_priority = sched_get_priority_min(SCHED_FIFO);
    // Real-time scheduling usually needs a privilege; if it is refused, a nice value is tried, and
    // a refusal of that is ignored.
    if (sched_setscheduler(balance, SCHED_FIFO, &realTime) == 0)
        return;
    constexpr int kNice = -10;
    setpriority(PRIO_PROCESS, static_cast<id_t>(balance), kNice);
}

int SimulatedBalance::received(const QString& command) {
    while (m_process.canReadLine()) {
        // Only the line end is cut off, so blanks within a command survive: "command SI" gives
        // "SI".
        const QString line = QString::fromLatin1(m_process.readLine()).chopped(1);
        if (line.startsWith(QLatin1String("command ")))
            m_commands << line.mid(8);
    }
    return static_cast<int>(m_commands.count(command));
}

QString SimulatedBalance::startWith(const QStringList& arguments) {
    m_process.setProgram(QStringLiteral(BALANCE_SIM));
    m_process.setArguments(arguments);
    m_process.start();
    waitUntil([this] { return m_process.canReadLine(); }, 10000);
    return QString::fromLatin1(m_process.readLine()).trimmed();
}

} // namespace test
