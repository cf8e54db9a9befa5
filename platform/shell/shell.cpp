/*
 * Sends every program start through one replaceable backend, which by default launches a detached
 * process. Both open functions hand their argument to the desktop's opener by way of StartProgram,
 * so a backend put in by setBackend sees them too.
 */
#include "platform/shell/shell.h"

#include <QProcess>

namespace shell {

namespace {

// The desktop's opener: it picks the text viewer for a file and the browser for an address.
const QString kDesktopOpener = QStringLiteral("xdg-open");

class ProcessShell : public Backend {
public:
    bool start(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
};

// An empty pointer means the default backend; backend() builds it on the next use.
std::unique_ptr<Backend>& installed() {
    static std::unique_ptr<Backend> current;
    return current;
}

} // namespace

Backend& backend() {
    if (installed() == nullptr)
        installed() = std::make_unique<ProcessShell>();
    return *installed();
}

// Ownership moves both ways, so a reference obtained earlier from backend() lives only as long as
// the returned pointer is kept.
std::unique_ptr<Backend> setBackend(std::unique_ptr<Backend> replacement) {
    std::unique_ptr<Backend> previous = std::move(installed());
    installed() = std::move(replacement);
    return previous;
}

bool StartProgram(const QString& program, const QStringList& arguments) {
    return backend().start(program, arguments);
}

bool OpenTextViewer(const QString& file) {
    return StartProgram(kDesktopOpener, {file});
}

bool OpenBrowser(const QString& address) {
    return StartProgram(kDesktopOpener, {address});
}

bool RecordingShell::start(const QString& program, const QStringList& arguments) {
    // The attempt is recorded even when the answer is set to failure.
    m_started.push_back({program, arguments});
    return m_succeeds;
}

} // namespace shell
