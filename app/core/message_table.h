#pragma once
// The message table Komunikaty: numbered texts and titles of the program's message boxes, input
// boxes and file dialogs, built from the built-in Polish texts and the language file.
#include <QString>

struct ProgramState;

// Entries of the message table that several windows show.
namespace message {
inline constexpr int kSaveQuestion = 4;
inline constexpr int kNotSaved = 33;
inline constexpr int kChangedWhileSaving = 34;
inline constexpr int kFolderInUse = 35;
inline constexpr int kInterruptedSeriesKept = 36;
inline constexpr int kStoreNotEmptied = 37;
inline constexpr int kSavedIn = 38;
inline constexpr int kWeighingsWait = 39;
inline constexpr int kWarningTitle = 45;
inline constexpr int kErrorTitle = 46;
inline constexpr int kInformationTitle = 47;
} // namespace message

namespace modOpisyDodatkowe {

// Rebuilds state.Komunikaty: each entry that has a built-in text takes key "MSG_<n>" of section
// "MSG" of the language file (which receives the built-in text when it lacks the key), with
// "/n" turned into CR LF; the others stay "".
void LoadKomunikaty(ProgramState& state);

} // namespace modOpisyDodatkowe
