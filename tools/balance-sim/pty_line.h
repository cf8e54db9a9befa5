#pragma once
#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <memory>

namespace balance_sim {

// The balance's end of a pseudo-terminal: the other end (the slave path) stands in for a serial
// port, optionally reached through a symbolic link.
class PtyLine : public QObject {
public:
    using Reader = std::function<void(const QByteArray&)>;

    ~PtyLine() override;

    // Creates the pseudo-terminal in raw mode; on failure gives nothing and sets the error text.
    static std::unique_ptr<PtyLine> open(QString* error);

    QString slavePath() const { return m_slavePath; }
    // Points a symbolic link at the slave; an existing symbolic link there is replaced, any
    // other file is left alone and the call fails. The link is removed with the line.
    bool createLink(const QString& linkPath, QString* error);

    void onReceived(Reader reader) { m_reader = std::move(reader); }
    // Writes what the line takes now; bytes that nobody reads are lost, as on a real line.
    void write(const QByteArray& bytes);

private:
    PtyLine(int master, int slave, const QString& slavePath);
    void readAvailable();

    int m_master;
    // Held open so the line stays usable between the openings and closings of the other side.
    int m_slave;
    QString m_slavePath;
    QString m_linkPath;
    QSocketNotifier m_notifier;
    Reader m_reader;
};

} // namespace balance_sim
