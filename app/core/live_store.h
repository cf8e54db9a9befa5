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

// Tells whether the current series holds a weighing: a row of the grid's recordset, or one
// waiting for the store while another program holds its file.
bool HoldsSeries(const ProgramState& state, const DataControls& controls);

// Deletes every row of pomiary, raport and temp of dane.mdb (never cykl), whatever file the
// data controls use. Failures go to the caller.
void WyczyscTabele(const QString& programFolder);

// Points the data controls back at dane.mdb, empties it and resets the series state.
void NowaSeria(LiveStore& store);

// Points Adodc1 to Adodc3 and the grid at a series file and loads its masses and statistics.
void OtworzBaze(LiveStore& store, const QString& path);

} // namespace Module1
