#pragma once
// The series commands of the main window: New starts an empty series, Open works on a series
// file in place, Save writes the series to a series file or a CSV file, or appends it to the
// fast-export file.
#include "app/series/series_window.h"

namespace ui {
class CommonDialog;
}

// What the Save command did, for those that run it before they end the series.
enum class SaveOutcome {
    // Nothing to save, the user cancelled, or the name chosen takes nothing.
    NotSaved,
    Saved,
    // The save failed: the failure was shown and the series is kept.
    Failed,
};

class SeriesCommands {
public:
    // bolOldFile: the main window's flag, True while the data controls work on a series file.
    SeriesCommands(SeriesContext context, ui::CommonDialog& CommonDialog1, bool& bolOldFile);

    void mnunowa_Click();
    void mnuotworz_Click();
    SaveOutcome mnuzapisz_Click();

    // The current series has rows, stored or waiting for the store.
    bool hasRows() const;
    // Asks whether to save the current measurements (Yes, No, Cancel) and saves them on Yes.
    // Tells whether the caller goes on: not after Cancel, nor after a save that failed.
    bool saveFirst();

private:
    void prepareDialog(const QString& moreFilters, int flags, int title);
    SaveOutcome save();
    SaveOutcome writeTo(const QString& name, bool writable);
    void openChosenFile();
    void startNewSeries();

    SeriesContext m_context;
    ui::CommonDialog& m_dialog;
    bool& m_bolOldFile;
};
