#pragma once
// The C boundary nothing crosses: exported functions and interface methods run their bodies
// through it, so no C++ exception ever reaches a host, which may be written in C.
#include "platform/automation/automation.h"

#include <new>

namespace automation {

// The body's result; allocation failure gives E_OUTOFMEMORY and any other exception
// E_UNEXPECTED.
template <typename Body> HRESULT atBoundary(Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

} // namespace automation
