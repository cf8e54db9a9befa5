#pragma once
// "Any error is ignored and the next step runs" as one construct for every layer.
#include "platform/core/runtime_error.h"

namespace rt {

// Runs one step; a run-time error inside it ends the step and is dropped, and the caller goes on
// with its next step.
template <class Step> void ignoringErrors(Step&& step) {
    try {
        step();
    } catch (const RuntimeError&) {
    }
}

} // namespace rt
