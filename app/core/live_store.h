#pragma once
// The live store dane.mdb in the program folder: the connection texts, emptying it, starting a
// new series on it and switching the data controls to a series file.
#include "app/core/data_controls.h"
#include "app/core/program_state.h"
#include "app/core/series_statistics.h"

#include <QString>

namespace db {
class DataControl;
class Recordset;
} // namespace db

// What the live store reaches of the main window, which implements it.
class LiveStoreWindow {
public:
    virtual ~LiveStoreWindow() = default;
    // Binds the grid DataGrid1 to the data control.
    virtual void BindGrid(db::DataControl& control) = 0;
    // Glowna.RecordsetToSeria: handed the grid's recordset after a series file is opened.
    virtual void RecordsetToSeria(db::Recordset* recordset) = 0;
};

// Everything the live-store routines work on.
struct LiveStore {
    ProgramState& state;
    DataControls& controls;
    SeriesStatistics& statistics;
    LiveStoreWindow& window;
    QString programFolder;
};

namespace Module1 {

// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<file>;Persist Security Info=False".
QString ConnectionText(const QString& file);
// The connection text of dane.mdb in the program folder.
QString LiveConnectionText(const QString& programFolder);
// The connection text compaction uses: nothing after the file name.
QString CompactionConnectionText(const QString& file);

// Tells whether pomiary of dane.mdb holds a weighing. Failures go to the caller.
bool HoldsWeighings(const QString& programFolder);

// Tells whether the current series holds a weighing: a row of the grid's recordset (not the rows
// of an ended series the live store still holds), or one waiting for the store while another
// program holds its file, buffered frames among them.
bool HoldsSeries(const ProgramState& state, const DataControls& controls);

// Deletes every row of pomiary, raport and temp of dane.mdb (never cykl), whatever file the
// data controls use. Failures go to the caller.
void WyczyscTabele(const QString& programFolder);

// Empties dane.mdb of a series that has ended. A mark beside the store says so until it is
// empty, so neither this run (StoreToEmpty) nor the next, should it end first, takes those rows
// for a series again. Failures go to the caller and leave the mark.
void EmptyEndedSeries(ProgramState& state, const QString& programFolder);

// The last run left the rows of an ended series in dane.mdb.
bool HoldsEndedSeries(const QString& programFolder);

// Empties dane.mdb of an ended series it still holds, without waiting for another program, and
// then shows the empty store. Tells whether the grid's database may take new rows: nothing ended
// is left in it (a series file opened in place never holds one).
bool ReadyForNewRows(ProgramState& state, DataControls& controls);

// Points the data controls back at dane.mdb, empties it and resets the series state. A store
// that cannot be emptied (EmptyEndedSeries) does not hold the new series back: every other step
// runs, and the failure then goes to the caller.
void NowaSeria(LiveStore& store);

// Points Adodc1 to Adodc3 and the grid at a series file and loads its masses and statistics.
void OtworzBaze(LiveStore& store, const QString& path);

} // namespace Module1
