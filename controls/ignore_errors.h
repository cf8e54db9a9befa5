#pragma once
// Steps whose run-time errors end them silently, as the library's routines that report
// failures through events (or not at all) require.
#include "platform/core/runtime_error.h"

namespace portlynx {

// Runs the step; a run-time error inside it ends the step and is dropped.
template <typename Step> void IgnoreRuntimeErrors(Step&& step) {
    try {
        step();
    } catch (const rt::RuntimeError&) {
    }
}

} // namespace portlynx
