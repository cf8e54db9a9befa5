#pragma once
// The ways the main window's routines treat run-time errors, each a named construct.
#include "platform/core/runtime_error.h"

// Runs one step; a run-time error is ignored and the caller goes on with its next step.
template <class Step> void ignoringErrors(Step&& body) {
    try {
        body();
    } catch (const rt::RuntimeError&) {
    }
}

// Runs the rest of a routine; a run-time error ends it without a message. Event handlers use it
// where an error would otherwise travel back into the control that raised the event.
template <class Body> void endsSilentlyOnError(Body&& body) {
    ignoringErrors(std::forward<Body>(body));
}
