#pragma once
#include <QString>

namespace test {

// The control library of the program folder the build produced.
QString builtControlsPath();

// Registers that library in the test's own registry file; true when it worked.
bool registerBuiltControls();

} // namespace test
