#pragma once
// The checks of the chart command: enough rows for the chosen mode, and in last-weighings mode
// rows taken by time (the first row has a Timer value). The command opens the chart window only
// when they pass.
struct ProgramState;

namespace db {
class DataControl;
}

// Re-runs the grid's query (the grid goes back to its first row) and checks its rows; a check
// that fails shows its message (3 too few rows, 7 no Timer value) and gives false.
bool ChartMayOpen(const ProgramState& state, db::DataControl& Adodc1);
