#pragma once
// The program's start: reads the settings, builds the message table and loads the start window,
// which loads, configures and shows the main window.
#include "app/core/language_generation.h"

#include <optional>

struct Program;

namespace Module1 {

// Every translated window of the program, each loaded on first use; the generation pass takes
// those of its list, and a new window adds itself here.
TranslatedWindows TranslatedWindowsOf(Program& program);

// Runs the start-up. Gives nothing when the program lives on in the main window's event loop,
// or the exit code when the program ended during the start (the generation pass, a link
// configuration that failed, or a failure while building the windows, which is reported in a
// message box first).
std::optional<int> Main(Program& program);

} // namespace Module1
