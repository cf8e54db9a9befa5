#pragma once
// The real program as a user meets it: a copy of the program folder started on a virtual display
// of its own, driven by keys sent to its windows, with its windows found by their captions and
// the screen saved as a picture. Needs Xvfb and xdotool (installed by scripts/install-deps.sh).
#include "tests/support/child_process.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class QTemporaryDir;

namespace test {

class DesktopSession {
public:
    // Starts a virtual display and copies the built program folder (without its settings file)
    // into a temporary folder, whose control library the test's own registry then names. What
    // failed here, start() reports; the display is ended then.
    DesktopSession();
    // Ends the program (if still running) and the display, with everything they started.
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // The virtual display, as DISPLAY names it.
    QString displayName() const { return m_displayName; }
    // The copied program folder, and a file in it.
    QString programFolder() const;
    QString filePath(const QString& name) const;
    // Writes a file of the program folder (for example ustawienia.ini) before the start.
    [[nodiscard]] ::testing::AssertionResult write(const QString& name,
                                                   const QByteArray& content) const;

    // Starts the program from its folder on the display; fails when the display or the folder
    // could not be set up or the program does not start.
    [[nodiscard]] ::testing::AssertionResult start();
    // Writes settings with the English texts and a TCP link to a balance on a loopback port,
    // starts the program and waits for its main window (mainWindow()); fails with the program's
    // output when the window did not appear.
    [[nodiscard]] ::testing::AssertionResult startLinkedTo(quint16 balancePort);
    // The X window of the main window that startLinkedTo() waited for.
    QString mainWindow() const { return m_mainWindow; }
    QProcess& program() { return m_program; }
    // Waits for the program to end by itself; tells whether it did in time.
    bool waitForExit(int timeoutMs = 30000);

    // The X window of a shown top-level window whose caption matches the regular expression
    // exactly, waiting for it to appear; "" when none appeared in time or the program ended.
    QString waitForWindow(const QString& caption, int timeoutMs = 20000);
    // Waits until no shown window has that caption.
    bool waitForWindowGone(const QString& caption, int timeoutMs = 20000);
    // Gives a window the keyboard focus and sends it key strokes in xdotool's names
    // ("ctrl+s", "alt+p", "Return", "Escape"), one after another.
    void key(const QString& window, const QStringList& keys);
    // Types a text into the focused control of a window.
    void type(const QString& window, const QString& text);
    // Saves the whole screen as a PNG file (for looking at what the user sees).
    bool screenshot(const QString& pngPath);

    // The number of rows of a table of the program folder's live store, read by the sqlite3
    // shell while the program runs; -1 when it cannot be read.
    int rowCount(const QString& table);

    // Everything the program wrote on its standard output and error so far.
    QString output();

private:
    // Start the display and put the program folder in place; what failed, or nothing.
    QString startDisplay();
    QString installProgram();
    // Runs xdotool (or another X client) on the display; its standard output.
    QString runOnDisplay(const QString& tool, const QStringList& arguments, int* exitCode = nullptr);

    std::unique_ptr<QTemporaryDir> m_folder;
    ChildProcess m_display;
    QString m_displayName;
    QString m_failure;
    ChildProcess m_program;
    QString m_mainWindow;
    QString m_output;
};

} // namespace test
