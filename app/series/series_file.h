#pragma once
// The series file: a database with the tables Pomiary, Temp and Raport that keeps one finished
// series and its calibration report, written from the current series by ZapiszSerie.
#include "app/series/series_window.h"

#include <QString>

enum class SeriesWrite { Completed, Cancelled };

// Writes the series file `fileName` (no file of that name exists; the series has rows): its
// three tables, the first calibration report, and every row of the grid's recordset, rows
// that arrive while it copies included, with the progress window, where ESC cancels at the
// next row. A completed write starts a new series. A cancel, a closed progress window or a
// series replaced under the copy deletes the file and keeps the series. A failure deletes the
// file this call created and goes to the caller with the series kept.
[[nodiscard]] SeriesWrite ZapiszSerie(SeriesContext& context, const QString& fileName);
