#pragma once
// Everything one run of the program holds: the shared state (with the program folder), the help
// file, and the windows, each loaded on first touch.
#include "app/core/pasek.h"
#include "app/core/program_state.h"
#include "app/windows/cykl.h"
#include "app/windows/debug_form.h"
#include "app/windows/film.h"
#include "app/windows/frm_custom.h"
#include "app/windows/frm_language.h"
#include "app/windows/glowna.h"
#include "app/windows/nowy.h"
#include "app/windows/startowa.h"
#include "platform/ui/form_ref.h"

#include <QString>

// Thrown to end the program at once; the start-up gives its code back to the caller.
struct ProgramEnd {
    int code;
};

struct Program {
    explicit Program(const QString& programFolder) { state.ProgramFolder = programFolder; }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Ends the program at once with the exit code, without unloading any window. The start-up
    // (Module1::Main) catches it and hands the code back; it must not be thrown through the
    // event loop.
    [[noreturn]] static void End(int code) { throw ProgramEnd{code}; }

    ProgramState state;
    // The program's help file.
    QString HelpFile;

    ui::FormRef<frmCustom> custom;
    ui::FormRef<Glowna> glowna{[this] { return std::make_unique<Glowna>(*this); }};
    ui::FormRef<DebugForm> debugForm{
        [this] { return std::make_unique<DebugForm>(glowna->debugShow); }};
    ui::FormRef<Startowa> startowa{[this] { return std::make_unique<Startowa>(*this); }};
    ui::FormRef<frmLanguage> language{[this] { return std::make_unique<frmLanguage>(state); }};
    // The progress window of long operations, shared by every window that walks a table.
    ui::FormRef<Pasek> pasek{[this] { return std::make_unique<Pasek>(state); }};
    // The cycle settings, the editor of one cycle window, and the animation window of
    // continuous transmission.
    ui::FormRef<Cykl> cykl{[this] { return std::make_unique<Cykl>(*this); }};
    ui::FormRef<Nowy> nowy{[this] { return std::make_unique<Nowy>(*this); }};
    ui::FormRef<Film> film{[this] { return std::make_unique<Film>(*this); }};
};
