// The program Pomiar: takes no arguments; starts up from its own folder and lives on in the
// main window's event loop.
#include "app/core/comm_control.h"
#include "app/windows/program.h"
#include "app/windows/startup.h"
#include "platform/core/program_folder.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    Program program(ProgramFolder());
    if (const std::optional<int> code = Module1::Main(program))
        return *code;
    // For the end-to-end test: report the shown main window, its link and the number of items
    // of its series (-1 without one), then close it.
    if (qEnvironmentVariableIsSet("POMIAR_TEST_QUIT_WHEN_SHOWN")) {
        QTimer::singleShot(0, [&program] {
            Glowna* glowna = program.glowna.ifLoaded();
            std::printf(
                "%s|%s|%s|%d\n", glowna != nullptr && glowna->isVisible() ? "shown" : "hidden",
                glowna != nullptr ? qPrintable(glowna->Caption()) : "",
                glowna != nullptr && glowna->MSComm1->CommOpen() ? "open" : "closed",
                glowna != nullptr && glowna->Seria != nullptr ? glowna->Seria->Count() : -1);
            std::fflush(stdout);
            program.Quit(0);
        });
    }
    return QApplication::exec();
}
