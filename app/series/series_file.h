#pragma once
// The series file: a database with the tables Pomiary, Temp and Raport that keeps one finished
// series and its calibration report, written from the current series by ZapiszSerie.
#include "app/series/series_window.h"

#include <QString>

#include <exception>

enum class SeriesWrite {
    Completed,
    // The user cancelled: ESC or the progress window closed.
    Cancelled,
    // The series changed under the copy (replaced, emptied, or rows changed by another program),
    // so the file would not hold it.
    SourceChanged,
};

// What a write came to. A file complete under its name is a completed write whatever follows:
// when the new series that follows it fails (another program holds the store, which then stays
// to be emptied), that run-time error comes with it, as thrown.
struct SeriesWritten {
    SeriesWrite outcome;
    std::exception_ptr newSeriesFailure;

    bool operator==(SeriesWrite other) const { return outcome == other; }
};

// Writes the series file `fileName` (the series has rows): its three tables, the first
// calibration report, and every row of the grid's recordset, rows that arrive while it copies
// included, with the progress window, where ESC cancels promptly. The file is built beside
// `fileName` and takes that name, replacing a file of that name, only when complete; a crash
// leaves the name as it was; a name that is a symbolic link is written at its target. A
// completed write starts a new series. A cancel, a closed progress window or a series changed
// under the copy removes what was built and keeps the series. A failure does the same and goes
// to the caller.
[[nodiscard]] SeriesWritten ZapiszSerie(SeriesContext& context, const QString& fileName);
