#pragma once
// Translation of windows from the language file: the window's section ("D1" to "D14", chosen by
// the window's name) gives its caption (key "x") and the caption of each control, keyed by the
// design caption itself.
#include <QString>

struct ProgramState;

namespace report {
class DataReport;
}

namespace ui {
class Form;
}

namespace modOpisyDodatkowe {

// The language section of a window by its name (letter case significant), "" for a window that
// is never translated.
QString WindowSection(const QString& windowName);

// Translates the caption and every captioned control of the window, menu items included, in the
// window's control order; the main window and the cycle window then translate their grid (and
// the main window its toolbar's tool tips). A window outside the table stays as designed. A
// control whose caption cannot be read or set keeps its design caption.
void TranslateForm(const ProgramState& state, ui::Form& window);

// The captions of the columns of grid "DataGrid1" and the tool tips of the plain and check
// buttons of toolbar "Toolbar1", from section "D4".
void TranslateGlownaExtras(const ProgramState& state, ui::Form& window);

// The captions of the columns of grid "DataGrid1", from section "D1".
void TranslateCyklGrid(const ProgramState& state, ui::Form& window);

// The printed report's caption (key "RP1_N" of section "Rp1") and the caption of every label of
// every band, keyed by the design caption; empty captions stay. Every failure is ignored.
void TranslateReport(const ProgramState& state, report::DataReport& report);

} // namespace modOpisyDodatkowe
