#pragma once
// Everything one run of the program holds: the shared state, the program folder, how the
// program ends, and its windows, each loaded on first touch.
#include "app/core/program_state.h"
#include "app/windows/frm_custom.h"
#include "app/windows/glowna.h"
#include "platform/ui/form_ref.h"

#include <QString>

#include <functional>

struct Program {
    // folder: the program folder. end: ends the program at once with the exit code.
    Program(QString folder, std::function<void(int)> end)
        : folder(std::move(folder)), end(std::move(end)) {}

    QString folder;
    std::function<void(int)> end;
    ProgramState state;

    ui::FormRef<frmCustom> custom;
    ui::FormRef<Glowna> glowna{[this] { return std::make_unique<Glowna>(*this); }};
};
