/*
 * Runs a copy of the program on a virtual X display of its own and drives it from outside with
 * command-line tools. The constructor brings up the display and then the copy, and keeps the first
 * failure as text, which start() reports before launching anything. Window searches, keystrokes,
 * screenshots and row counts all go through runOnDisplay(), which waits for one short-lived client
 * at a time. The program's output gathers in m_output during those waits.
 */
#include "tests/support/desktop_session.h"

#include "platform/automation/automation.h"
#include "tests/support/program_folder_copy.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace test {

namespace {

constexpr int kToolTimeoutMs = 10000;
// Time for the display to end on its own, removing its socket.
constexpr int kDisplayEndMs = 3000;

// Window searches take this as a regular expression, so the dots are escaped to match only dots.
const QString kMainWindowCaption = QStringLiteral("Teralis Pondero v\\.5\\.3\\.3");

} // namespace

DesktopSession::DesktopSession() : m_folder(std::make_unique<QTemporaryDir>()) {
    m_failure = startDisplay();
    if (m_failure.isEmpty())
        m_failure = installProgram();
    // Without a usable copy no program will run, so the display is not kept until the destructor.
    if (!m_failure.isEmpty())
        m_display.end(kDisplayEndMs);

    m_program.setProcessChannelMode(QProcess::MergedChannels);
    // Connected before any start, so output is collected from the first line on.
    QObject::connect(&m_program, &QProcess::readyRead,
                     [this] { m_output += QString::fromLocal8Bit(m_program.readAll()); });
}

QString DesktopSession::startDisplay() {
    // -displayfd picks a free display number and writes it once the server accepts clients.
    // -noreset: a server that resets when its last client leaves drops every client it has
    // accepted but not yet set up, such as the starting program while xdotool looks for windows.
    m_display.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                             QStringLiteral("-screen"), QStringLiteral("0"),
                                             QStringLiteral("1280x1024x24"),
                                             QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                             QStringLiteral("-noreset")});
    if (!m_display.waitForStarted())
        return QStringLiteral("Xvfb did not start: ") + m_display.errorString();
    // The number may arrive in pieces, so only the newline shows that it is complete: "9" followed
    // by "9\n" is display 99, not 9.
    QByteArray number;
    waitUntil(
        [&] {
            number += m_display.readAllStandardOutput();
            // A server that has already ended will write nothing more, so the wait stops early.
            return number.endsWith('\n') || m_display.state() == QProcess::NotRunning;
        },
        kToolTimeoutMs);
    if (!number.endsWith('\n'))
        return QStringLiteral("the virtual display gave no number; Xvfb wrote: ") +
               QString::fromLocal8Bit(m_display.readAllStandardError());
    // Trimming drops the newline: "99\n" becomes ":99", the form DISPLAY expects.
    m_displayName = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return {};
}

QString DesktopSession::installProgram() {
    if (!m_folder->isValid())
        return QStringLiteral("no temporary folder for the program: ") + m_folder->errorString();
    copyProgramFolder(qEnvironmentVariable("POMIAR_PROGRAM_FOLDER"), m_folder->path());
    const QString library = filePath(QStringLiteral("Portlynx2.1.ocx"));
    // The library registered is the one inside the copy, so the copy must be complete before this
    // call.
    if (RegisterServerLibrary(library.toLocal8Bit(), 0) != S_OK)
        return QStringLiteral("the control library could not be registered: ") + library;
    return {};
}

DesktopSession::~DesktopSession() {
    // Here, not in the members' own destructors: the program's output handler uses m_output.
    m_program.end(0);
    // The display goes after the program, which is its client, and gets time to remove its socket.
    m_display.end(kDisplayEndMs);
}

QString DesktopSession::programFolder() const {
    return m_folder->path();
}

QString DesktopSession::filePath(const QString& name) const {
    return m_folder->filePath(name);
}

::testing::AssertionResult DesktopSession::write(const QString& name,
                                                 const QByteArray& content) const {
    QFile file(filePath(name));
    // Truncating replaces a file that came with the copy; a short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        return ::testing::AssertionFailure()
               << "cannot write " << name.toStdString() << ": " << file.errorString().toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult DesktopSession::start() {
    // A constructor cannot return a result, so a failed setup first reaches the test here.
    if (!m_failure.isEmpty())
        return ::testing::AssertionFailure() << m_failure.toStdString();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_displayName);
    // Selects Qt's X11 plugin whatever the caller's environment says; with another one the windows
    // would not appear on this display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_program.setProcessEnvironment(environment);
    // The working folder is not the program's own, so a path relative to it does not lead into the
    // copy.
    m_program.setWorkingDirectory(QDir::tempPath());
    m_program.start(filePath(QStringLiteral("Pomiar")), {});
    if (!m_program.waitForStarted())
        return ::testing::AssertionFailure()
               << "the program did not start: " << m_program.errorString().toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult DesktopSession::startLinkedTo(quint16 balancePort) {
    ::testing::AssertionResult started = write(
        QStringLiteral("ustawienia.ini"),
        "[ustawienia]\r\nlanguage=English.lag\r\nType=1\r\nHostIP=127.0.0.1\r\nHostPort=" +
            QByteArray::number(balancePort) + "\r\n");
    // The settings must be in place before the program starts, and a failed write leaves it
    // unstarted.
    if (started)
        started = start();
    if (!started)
        return started;
    // An empty identifier means either that time ran out or that the program ended; the process
    // state tells the two apart for the message.
    m_mainWindow = waitForWindow(kMainWindowCaption);
    if (m_mainWindow.isEmpty())
        return ::testing::AssertionFailure()
               << (m_program.state() == QProcess::NotRunning
                       ? "the program ended before its main window appeared"
                       : "the main window did not appear in time")
               << "; the program wrote:\n"
               << output().toStdString();
    return ::testing::AssertionSuccess();
}

// Also true for a program that was never started, since its state is NotRunning as well.
bool DesktopSession::waitForExit(int timeoutMs) {
    return waitUntil([&] { return m_program.state() == QProcess::NotRunning; }, timeoutMs);
}

QString DesktopSession::waitForWindow(const QString& caption, int timeoutMs) {
    // The anchors demand the whole title, so a longer one with the same beginning does not match.
    // Alternatives need parentheses: A|B would become ^A|B$, where each anchor binds only one
    // side.
    const QString pattern = QLatin1Char('^') + caption + QLatin1Char('$');
    QString window;
    waitUntil(
        [&] {
            // Several windows can match, one identifier to a line; the first is taken, so
            // "41\n57\n" gives "41".
            window = runOnDisplay(QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                   QStringLiteral("--name"), pattern})
                         .section(QLatin1Char('\n'), 0, 0)
                         .trimmed();
            // Once the program has ended no window can appear, so the wait is cut short and
            // returns an empty identifier.
            return !window.isEmpty() || m_program.state() == QProcess::NotRunning;
        },
        timeoutMs);
    return window;
}

bool DesktopSession::waitForWindowGone(const QString& caption, int timeoutMs) {
    const QString pattern = QLatin1Char('^') + caption + QLatin1Char('$');
    return waitUntil(
        [&] {
            // Only visible windows are searched, so a window that is merely hidden counts as gone.
            return runOnDisplay(QStringLiteral("xdotool"),
                                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--name"), pattern})
                .trimmed()
                .isEmpty();
        },
        timeoutMs);
}

void DesktopSession::key(const QString& window, const QStringList& keys) {
    // The focus is set once, before the first stroke. The strokes name no window and go to
    // whichever has the focus, so later ones follow it into a dialog that takes it.
    runOnDisplay(QStringLiteral("xdotool"),
                 {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    for (const QString& stroke : keys) {
        runOnDisplay(QStringLiteral("xdotool"),
                     {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), stroke});
        // The program handles each stroke before the next one arrives, as a person's would be.
        pumpFor(150);
    }
}

void DesktopSession::type(const QString& window, const QString& text) {
    runOnDisplay(QStringLiteral("xdotool"),
                 {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    // At 20 ms a character, about 500 characters use up the 10000 ms a tool may run, after which
    // it is ended with the rest untyped.
    runOnDisplay(QStringLiteral("xdotool"),
                 {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    pumpFor(150);
}

bool DesktopSession::screenshot(const QString& pngPath) {
    int exitCode = -1;
    runOnDisplay(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), pngPath}, &exitCode);
    // The exit code is checked as well, because a picture from an earlier call may already exist
    // at that path.
    return exitCode == 0 && QFile::exists(pngPath);
}

// Counts through a separate read-only sqlite3 process on the copy's data file. An empty table
// gives 0, while -1 means that the count could not be read.
int DesktopSession::rowCount(const QString& table) {
    int exitCode = -1;
    // The table name is the test's own constant; the shell reads the file without changing it.
    const QString count = runOnDisplay(
        QStringLiteral("sqlite3"),
        {QStringLiteral("-readonly"), filePath(QStringLiteral("dane.mdb")),
         QStringLiteral("SELECT COUNT(*) FROM ") + table},
        &exitCode);
    bool ok = false;
    // Empty or non-numeric output leaves ok false, which keeps a failed query from passing as 0
    // rows.
    const int rows = count.trimmed().toInt(&ok);
    return exitCode == 0 && ok ? rows : -1;
}

QString DesktopSession::output() {
    // Picks up what readyRead has not delivered yet; readAll() removes what it returns, so nothing
    // is added twice.
    m_output += QString::fromLocal8Bit(m_program.readAll());
    return m_output;
}

QString DesktopSession::runOnDisplay(const QString& tool, const QStringList& arguments,
                                     int* exitCode) {
    ChildProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_displayName);
    client.setProcessEnvironment(environment);
    client.start(tool, arguments);
    // The program keeps running while a client works; pump so its output is collected.
    waitUntil([&] { return client.state() == QProcess::NotRunning; }, kToolTimeoutMs);
    // Does nothing to a client that has finished; one that overran the time limit is killed with
    // its process group.
    client.end(0);
    if (exitCode)
        *exitCode = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
    return QString::fromLocal8Bit(client.readAllStandardOutput());
}

} // namespace test
