#pragma once
// The box that reports an unexpected run-time error: its number, two blanks and its description,
// with the stop icon and the application title.
#include "platform/core/runtime_error.h"

void ShowRuntimeError(const rt::RuntimeError& error);

// Runs one step; a run-time error puts the mouse pointer back to normal and is shown, and the
// caller goes on. Tells whether the step succeeded.
template <class Step> bool showingErrors(Step&& step) {
    try {
        step();
        return true;
    } catch (const rt::RuntimeError& error) {
        ShowRuntimeError(error);
        return false;
    }
}
