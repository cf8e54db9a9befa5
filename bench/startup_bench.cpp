// From starting the program to its main window shown, as a user starts it: the real executable
// from a copy of the built program folder, its link set to TCP towards a loopback listener, on
// the offscreen platform (or the display the bench runs on). The program reports its shown main
// window on its standard output (its end-to-end mode) and ends; the time to that report is
// measured, the end is not. The baseline is a plain Qt Widgets program (trivial_window.cpp):
// the same process start and Qt start-up, a main window with a menu bar, a toolbar and a table
// view (so the fonts are loaded, as for any window with a menu) shown and reported the same way.
#include "bench/ratio_reporter.h"
#include "platform/automation/automation.h"
#include "tests/support/program_folder_copy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kStartTimeoutMs = 30000;

// Starts the program and measures until it reports its window shown; then lets it end.
void timeToShown(benchmark::State& run, const QString& program, const QString& folder) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("POMIAR_TEST_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    while (!process.canReadLine() && process.waitForReadyRead(kStartTimeoutMs)) {
    }
    run.SetIterationTime(clock.nsecsElapsed() / 1e9);
    if (!process.readLine().startsWith("shown"))
        run.SkipWithError("the window was not reported shown");
    process.waitForFinished(kStartTimeoutMs);
}

class ProgramFolder {
public:
    ProgramFolder() {
        test::copyProgramFolder(QStringLiteral(POMIAR_PROGRAM_FOLDER), m_folder.path());
        const QByteArray library =
            m_folder.filePath(QStringLiteral("Portlynx2.1.ocx")).toLocal8Bit();
        m_balance.listen(QHostAddress::LocalHost);
        QFile settings(m_folder.filePath(QStringLiteral("ustawienia.ini")));
        ok = RegisterServerLibrary(library.constData(), 0) == S_OK &&
             settings.open(QIODevice::WriteOnly) &&
             settings.write("[ustawienia]\r\nType=1\r\nHostIP=127.0.0.1\r\nHostPort=" +
                            QByteArray::number(m_balance.serverPort()) + "\r\n") > 0;
    }
    QString path() const { return m_folder.path(); }
    QString program() const { return m_folder.filePath(QStringLiteral("Pomiar")); }
    // The program's links from earlier runs are closed.
    void dropLinks() {
        while (m_balance.hasPendingConnections() || m_balance.waitForNewConnection(0))
            delete m_balance.nextPendingConnection();
    }
    bool ok = false;

private:
    QTemporaryDir m_folder;
    QTcpServer m_balance;
};

void StartToMainWindowShown(benchmark::State& run) {
    ProgramFolder folder;
    if (!folder.ok) {
        run.SkipWithError("the program folder could not be prepared");
        return;
    }
    for (auto _ : run) {
        timeToShown(run, folder.program(), folder.path());
        folder.dropLinks();
    }
}

void TrivialWidgetsProgram(benchmark::State& run) {
    for (auto _ : run)
        timeToShown(run, QStringLiteral(TRIVIAL_WINDOW_PROGRAM), QDir::tempPath());
}

BENCHMARK(StartToMainWindowShown)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3);
BENCHMARK(TrivialWidgetsProgram)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    // The programs started keep their registry and settings in a folder of this run.
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    return bench::runWithRatios(argc, argv, {{"StartToMainWindowShown", "TrivialWidgetsProgram"}});
}
