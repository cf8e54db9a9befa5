#pragma once
// Starting other programs, always with an argument list and never through a command
// interpreter, so a file name or address is passed as one argument whatever it holds.
// Tests install a RecordingShell that keeps what would have been started.
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace shell {

class Backend {
public:
    virtual ~Backend() = default;
    // Starts the program detached; tells whether it started.
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
};

// The backend in use; the real one unless a test installed another.
Backend& backend();
// Installs a backend (nullptr puts the real one back); gives back the one it replaces.
std::unique_ptr<Backend> setBackend(std::unique_ptr<Backend> replacement);

bool StartProgram(const QString& program, const QStringList& arguments = {});
// Opens a text file in the desktop's text viewer (the desktop's default opener for the file).
bool OpenTextViewer(const QString& file);
// Opens a web address in the desktop's browser.
bool OpenBrowser(const QString& address);

class RecordingShell : public Backend {
public:
    struct Started {
        QString program;
        QStringList arguments;
        bool operator==(const Started&) const = default;
    };
    bool start(const QString& program, const QStringList& arguments) override;
    const std::vector<Started>& started() const { return m_started; }
    // What start answers; true unless a test makes starting fail.
    void setStartSucceeds(bool succeeds) { m_succeeds = succeeds; }

private:
    std::vector<Started> m_started;
    bool m_succeeds = true;
};

} // namespace shell
