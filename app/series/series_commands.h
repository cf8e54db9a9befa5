#pragma once
// The series commands of the main window: New starts an empty series, Open works on a series
// file in place, Save writes the series to a series file or a CSV file, or appends it to the
// fast-export file.
#include "app/series/series_window.h"
#include "platform/core/runtime_error.h"

#include <exception>

namespace ui {
class CommonDialog;
}

// What the Save command came to, named by what those that ran it first may then do: end the
// series, or keep it.
enum class SaveOutcome {
    // The series is in its file.
    SavedSeriesMayEnd,
    // Nothing to save, the user cancelled (the Save dialog, ESC while writing), or the series is
    // the open series file, which keeps it.
    UnsavedSeriesMayEnd,
    // The name chosen takes nothing (neither extension, in these letters): nothing was written
    // and nothing said.
    SeriesStaysNothingWritten,
    // The save could not be done (a file that cannot be replaced, a series changed by another
    // program while it was written, a write error): the user was told why.
    SeriesStaysNotSaved,
};

// Tells whether those that ran Save first may end the series.
bool seriesMayEnd(SaveOutcome outcome);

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
    // Writes the series a run that ended hard left in the live store (the data controls on it)
    // to a new series file in the program folder, named after the time it is kept, which starts
    // a new series, and tells the user where it is. A series that could not be written stays in
    // the store as the current series, and the user is told why, the file named.
    void keepInterruptedSeries();
    // Starts a new series on the live store; a series file opened before is no longer the
    // series, so a Save that writes nothing cannot drop the new one.
    void startNewSeries();
    // Before a series file opened in place ends: the weighings waiting for it are stored in it.
    // While another program still holds it they are named to the user, the series stays, and
    // this tells false.
    bool storedIntoOpenedFile();

private:
    void prepareDialog(const QString& moreFilters, int flags, int title);
    SaveOutcome save();
    SaveOutcome writeTo(const QString& name, bool writable);
    void openChosenFile();
    void tellNotSaved(const QString& why) const;
    void tellNewSeriesFailure(const QString& kept, const rt::RuntimeError& error);
    void tellNewSeriesFailure(const QString& kept, const std::exception_ptr& failure);

    SeriesContext m_context;
    ui::CommonDialog& m_dialog;
    bool& m_bolOldFile;
    // A Save run before New wrote its series file, which started the new series.
    bool m_savedIntoNewSeries = false;
};
