#pragma once
// The description of a weighing: field Opis of the grid's current row, edited in an input box.
struct ProgramState;

namespace db {
class DataControl;
}

// Opens the input box on the current row's description and stores what the user confirms: an
// empty entry as one blank, a longer one cut to the field's 50 characters. Cancel stores
// nothing. Any failure ends the routine silently and leaves no pending edit behind.
void DataGrid1_DblClick(const ProgramState& state, db::DataControl& Adodc1);
