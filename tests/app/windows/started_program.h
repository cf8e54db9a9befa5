#pragma once
// The program started in-process in a program folder of the test's own (a copy of the built
// live store) and with no per-user settings, its serial ports the links of a device folder of
// the test's own, its boxes answered by a scripted backend.
#include "app/windows/program.h"

#include "platform/ui/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

#include <QByteArray>

namespace db {
class Recordset;
}

namespace test {

class StartedProgram {
public:
    StartedProgram();

    // Starts the program with the settings of section "ustawienia" given.
    Glowna& startWith(const QByteArray& settings);
    // Starts the program with its link to a balance on the loopback port.
    Glowna& startOnTcp(quint16 port);
    // The rows of the main window's grid.
    db::Recordset& rows();
    // Pumps until the grid holds the count of rows.
    bool waitForRows(int count);

    TempFolder folder;
    ui::ScopedScriptedDialogs dialogs;
    Program program{folder.path()};
};

} // namespace test
