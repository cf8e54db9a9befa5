#pragma once
// Draws the chart window's chart from the chart settings and the chart's rows (Adodc3). Quick,
// and never pumps messages: it runs inside the handling of each weighing.
struct DataControls;
struct ProgramState;
class Wykres;

namespace Module1 {

void UstawWykres(const ProgramState& state, DataControls& data, Wykres& wykres);

} // namespace Module1
