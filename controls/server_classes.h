#pragma once
// The creatable classes of the library: identifier, ProgID, toolbox image and how an instance
// is made.
#include "platform/automation/automation.h"

#include <functional>
#include <span>

namespace portlynx {

struct ServerClass {
    CLSID clsid;
    const char* progId;
    const char* className;
    // Controls are placed on a container and have a toolbox image; the others have none (0).
    bool control;
    int toolboxBitmap;
    // Returns a new object holding one reference, or nullptr.
    std::function<IUnknown*()> create;
};

std::span<const ServerClass> serverClasses();

} // namespace portlynx
