#pragma once
// The ways the main window's routines treat run-time errors, each a named construct; a step whose
// error is ignored is rt::ignoringErrors.
#include "platform/core/ignoring_errors.h"

#include <utility>

// Runs the rest of a routine; a run-time error ends it without a message. Event handlers use it
// where an error would otherwise travel back into the control that raised the event.
template <class Body> void endsSilentlyOnError(Body&& body) {
    rt::ignoringErrors(std::forward<Body>(body));
}
