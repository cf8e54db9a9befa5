#pragma once
// The simulated balance (tools/balance-sim) as its own process, listening on a loopback port or
// behind a pseudo-terminal; it prints where it can be reached once it is ready.
#include <QProcess>
#include <QStringList>

namespace test {

class SimulatedBalance {
public:
    // On a loopback port (0 picks a free one), with further options of the program.
    explicit SimulatedBalance(quint16 port = 0, const QStringList& options = {});
    // A pseudo-terminal whose slave the link names as a serial port.
    SimulatedBalance(const QString& link, const QStringList& options = {});
    ~SimulatedBalance();
    SimulatedBalance(const SimulatedBalance&) = delete;
    SimulatedBalance& operator=(const SimulatedBalance&) = delete;

    quint16 port() const { return m_port; }
    bool ready() const { return m_ready || m_port != 0; }

private:
    QString startWith(const QStringList& arguments);

    QProcess m_process;
    quint16 m_port = 0;
    bool m_ready = false;
};

} // namespace test
