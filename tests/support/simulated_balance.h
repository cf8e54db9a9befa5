#pragma once
// The simulated balance as its own process, listening on a loopback port or behind a
// pseudo-terminal; it prints where it can be reached once it is ready.
#include "tests/support/child_process.h"

#include <QString>
#include <QStringList>

namespace test {

class SimulatedBalance {
public:
    // Listens on 127.0.0.1 at the port (0: one the system picks); more options may follow.
    explicit SimulatedBalance(quint16 port = 0, const QStringList& options = {});
    // A pseudo-terminal whose slave the link names as a serial port.
    explicit SimulatedBalance(const QString& link, const QStringList& options = {});
    SimulatedBalance(const SimulatedBalance&) = delete;
    SimulatedBalance& operator=(const SimulatedBalance&) = delete;

    quint16 port() const { return m_port; }
    // Lets the balance run ahead of other processes where the system allows it (real-time
    // scheduling, else a raised priority), as a device keeps its own clock whatever load this
    // machine has; elsewhere it stays as it is.
    void runAhead();
    bool ready() const { return m_ready || m_port != 0; }
    // Started with "--log-commands": how often the balance has received the command so far.
    int received(const QString& command);

private:
    QString startWith(const QStringList& arguments);

    ChildProcess m_process;
    quint16 m_port = 0;
    bool m_ready = false;
    QStringList m_commands;
};

} // namespace test
