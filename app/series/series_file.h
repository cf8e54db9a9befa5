#pragma once
// The series file: a database with the tables Pomiary, Temp and Raport that keeps one finished
// series and its calibration report, written from the current series by ZapiszSerie.
#include "app/series/series_window.h"

#include <QString>

enum class SeriesWrite {
    Completed,
    // The user cancelled: ESC or the progress window closed.
    Cancelled,
    // The series changed under the copy (replaced, emptied, or rows changed by another program),
    // so the file would not hold it.
    SourceChanged,
};

// Writes the series file `fileName` (the series has rows): its three tables, the first
// calibration report, and every row of the grid's recordset, rows that arrive while it copies
// included, with the progress window, where ESC cancels promptly. The file is built beside
// `fileName` and takes that name, replacing a file of that name, only when complete; a crash
// leaves the name as it was; a name that is a symbolic link is written at its target. A
// completed write starts a new series. A cancel, a closed progress window or a series changed
// under the copy removes what was built and keeps the series. A failure does the same and goes
// to the caller.
[[nodiscard]] SeriesWrite ZapiszSerie(SeriesContext& context, const QString& fileName);
