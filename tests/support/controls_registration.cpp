#include "tests/support/controls_registration.h"

#include "platform/automation/automation.h"

namespace test {

QString builtControlsPath() {
    return qEnvironmentVariable("POMIAR_PROGRAM_FOLDER") + QStringLiteral("/Portlynx2.1.ocx");
}

bool registerBuiltControls() {
    return RegisterServerLibrary(builtControlsPath().toLocal8Bit().constData(), 0) == S_OK;
}

} // namespace test
