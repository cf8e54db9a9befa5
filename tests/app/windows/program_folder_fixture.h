#pragma once
// The program in a folder of the test's own: the supplied live store, the built controls
// registered, serial ports that lead only to pseudo-terminals the test adds, and every box and
// modal window answered by script.
#include "app/windows/program.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/support/serial_ports.h"
#include "tests/support/temp_folder.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace test {

class ProgramFolderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    ProgramFolderTest();

    // Writes section "ustawienia" of the settings file.
    void settings(const QByteArray& lines) const;
    QByteArray settingsFile() const { return folder.read(QStringLiteral("ustawienia.ini")); }
    // Runs the start-up; the main window is loaded and shown.
    Glowna& start();
    // Answers the next modal window by pressing its button with the name.
    void answerByPressing(const char* button);
    // Answers the next options window with Cancel. The start shows one when the link does not
    // open, and goes on once it is cancelled.
    void cancelOptions() { answerByPressing("Command2"); }

    TempFolder folder;
    SerialPorts ports;
    ui::ScopedScriptedDialogs dialogs;
    Program program{folder.path()};
};

// A link that is refused at once: a loopback port nobody listens on.
QByteArray refusedTcpLink();

} // namespace test
