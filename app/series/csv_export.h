#pragma once
// The CSV export of the current series: fields separated by ";" and written as they are (no
// quotes), every line ended by CR LF, single-byte text in the system's ANSI code page.
#include <QString>

struct ProgramState;

namespace db {
class DataControl;
}

// Appends the rows of the grid's recordset (Adodc1) to the file, after a header line of the
// field names as section "EXPORT" of the language file translates them when the file is new.
// Numbers and dates are written by the user's locale, nulls as empty fields. Unless fast
// export is on, the file is then opened in the text viewer. Failures go to the caller, their
// text naming the file, and leave the file as it was (absent when it was new), and so does a
// crash.
void EksportCSV(const ProgramState& state, db::DataControl& Adodc1, const QString& fileName);
