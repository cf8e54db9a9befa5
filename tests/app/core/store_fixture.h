#pragma once
// A program folder of its own with a copy of the built dane.mdb, the program state, the data
// controls, and recording stand-ins for the main window and the statistics.
#include "app/core/live_store.h"
#include "tests/support/temp_folder.h"

#include <QStringList>

namespace test {

class RecordingWindow : public LiveStoreWindow {
public:
    void BindGrid(db::DataControl& control) override {
        calls << "BindGrid " + control.objectName();
    }
    void RecordsetToSeria(db::Recordset*) override { calls << "RecordsetToSeria"; }
    QStringList calls;
};

class RecordingStatistics : public SeriesStatistics {
public:
    void ObliczStatystyki() override { calls << "ObliczStatystyki"; }
    void WyczyscStatystyki() override { calls << "WyczyscStatystyki"; }
    QStringList calls;
};

struct StoreFixture {
    StoreFixture();

    // The connection text of a file in the folder.
    QString textOf(const QString& name) const;
    // Copies the built dane.mdb to a series file of that name, with measurements of the given
    // masses and unit.
    QString makeSeriesFile(const QString& name, const QList<double>& masses,
                           const QString& unit = "g") const;
    // Appends measurements to a file of the folder.
    void addMeasurements(const QString& name, const QList<double>& masses,
                         const QString& unit = "g") const;
    int rowsOf(const QString& name, const QString& table = "pomiary") const;

    TempFolder folder;
    ProgramState state;
    DataControls controls;
    RecordingWindow window;
    RecordingStatistics statistics;
    LiveStore store{state, controls, statistics, window, folder.path()};
};

} // namespace test
