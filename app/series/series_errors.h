#pragma once
// How the windows of series, reports and charts report a run-time error that their design
// leaves unhandled: a box with the error's number, two blanks and its description, and the
// program goes on.
#include "platform/core/runtime_error.h"

struct ProgramState;

// Shows the error as its number, two blanks and its description, with the application title.
void ShowRuntimeError(const rt::RuntimeError& error);

// Runs a handler's body; a run-time error ends it with the error shown.
template <class Body> void showingErrors(Body&& body) {
    try {
        body();
    } catch (const rt::RuntimeError& error) {
        ShowRuntimeError(error);
    }
}

// A failed print job: the printer error (482: no printer installed, or it cannot be used)
// shows the message of that number with title message 46; any other error shows as above.
void ShowPrintFailure(const ProgramState& state, const rt::RuntimeError& error,
                      int noPrinterMessage);
