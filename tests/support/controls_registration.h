#pragma once
#include <QString>

namespace test {

// The control library of the program folder the build produced.
QString builtControlsPath();

// Registers that library in the test's own registry file; true when it worked.
bool registerBuiltControls();

// The address of a function the loaded control library exports, or nullptr.
void* controlsExport(const char* name);
template <typename Function> Function controlsFunction(const char* name) {
    return reinterpret_cast<Function>(controlsExport(name));
}

} // namespace test
