#pragma once
// How the chart window, the report window and the weighing report's preview report a print job
// that failed: the printer error (482: no printer installed, or it cannot be used) shows the
// window's message of that number with title message 46; any other error its number, two blanks
// and its description, with no title of its own.
#include "platform/core/runtime_error.h"

struct ProgramState;

void ShowPrintFailure(const ProgramState& state, const rt::RuntimeError& error,
                      int noPrinterMessage);
