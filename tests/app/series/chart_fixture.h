#pragma once
// A program folder of its own with a copy of the built dane.mdb, the program state with the
// built-in messages and an application title of its own (so chart settings start empty), the
// data controls on the live store, a recording main window and scripted dialogs.
#include "app/core/data_controls.h"
#include "app/series/chart_host.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/app/core/test_program.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace test {

class RecordingChartHost : public ChartHost {
public:
    void UstawWykres() override { calls << QStringLiteral("UstawWykres"); }
    void RaportDoWykresu() override { calls << QStringLiteral("RaportDoWykresu"); }
    QStringList calls;
};

struct ChartFixture {
    ChartFixture();

    // The connection text of the live store.
    QString connection() const;
    // Stores a chart setting of "Setup\Wykres".
    void setChart(const QString& key, const QString& value) const;
    QString chartSetting(const QString& key) const;
    // Appends a weighing as the frame processor does: its number, mass, reception time stamp
    // and Timer (none for a row taken from elsewhere). Refreshes the grid's and chart's rows.
    void addWeighing(double masa, const QDateTime& godzina, std::optional<int> timer = 0);
    // Adds weighings 1, 2, ... with masses 10.1, 10.2, ... a minute apart.
    void addWeighings(int count);
    // Points the chart's rows at the query the chart settings choose.
    void chartRowsFromSettings();
    // Stores a calibration report in table raport.
    void storeReport(const QString& text) const;

    TestProgram program;
    ProgramState& state = program.state;
    DataControls data;
    RecordingChartHost host;
    ui::ScopedScriptedDialogs dialogs;
};

} // namespace test
