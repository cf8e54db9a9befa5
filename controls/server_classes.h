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
    int toolboxBitmap;
    // Returns a new object holding one reference, or nullptr.
    std::function<IUnknown*()> create;
};

std::span<const ServerClass> serverClasses();

} // namespace portlynx
