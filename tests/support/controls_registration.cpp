/*
 * Gives a test program the built control library, registered only after the environment names a
 * device folder that lasts until the process ends.
 */
#include "tests/support/controls_registration.h"

#include "platform/automation/automation.h"

#include <dlfcn.h>

namespace test {

QString builtControlsPath() {
    return qEnvironmentVariable("POMIAR_PROGRAM_FOLDER") + QStringLiteral("/Portlynx2.1.ocx");
}

bool registerBuiltControls() {
    return RegisterServerLibrary(builtControlsPath().toLocal8Bit().constData(), 0) == S_OK;
}

TempFolder& ownDeviceFolder() {
    static TempFolder folder;
    return folder;
}

bool prepareProgramProcess() {
    qputenv("PORTLYNX_SYSTEM_ROOT", ownDeviceFolder().path().toLocal8Bit());
    qputenv("PORTLYNX_DEVICES", ownDeviceFolder().path().toLocal8Bit());
    return registerBuiltControls();
}

void* controlsExport(const char* name) {
    // RTLD_NOLOAD finds the library only if this process has already loaded it; before that the
    // lookup gives nullptr.
    void* library = dlopen(builtControlsPath().toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
    return library != nullptr ? dlsym(library, name) : nullptr;
}

} // namespace test
