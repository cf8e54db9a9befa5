#pragma once
#include "tests/support/temp_folder.h"

#include <QString>

namespace test {

// The control library of the program folder the build produced.
QString builtControlsPath();

// Registers that library in the test's own registry file; true when it worked.
bool registerBuiltControls();

// The device folder of this test program, where a test links "comN" to its pseudo-terminals:
// the program's serial ports lead there, never to the machine's own.
TempFolder& ownDeviceFolder();

// Points the serial ports at the own device folder and registers the built controls; once per
// test program, before the program first starts. True when it worked.
bool prepareProgramProcess();

// The address of a function the loaded control library exports, or nullptr.
void* controlsExport(const char* name);
template <typename Function> Function controlsFunction(const char* name) {
    return reinterpret_cast<Function>(controlsExport(name));
}

} // namespace test
