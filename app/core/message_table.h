#pragma once
// The message table Komunikaty: numbered texts and titles of the program's message boxes, input
// boxes and file dialogs, built from the built-in Polish texts and the language file.
#include <QString>

struct ProgramState;

namespace modOpisyDodatkowe {

// Rebuilds state.Komunikaty: each entry that has a built-in text takes key "MSG_<n>" of section
// "MSG" of the language file (which receives the built-in text when it lacks the key), with
// "/n" turned into CR LF; the others stay "".
void LoadKomunikaty(ProgramState& state);

} // namespace modOpisyDodatkowe
