#pragma once
// What the series files and commands work on: the live store with the main window's data
// controls, the progress window, and the little they reach of the main window itself, which
// implements SeriesWindow.
#include "app/core/live_store.h"
#include "app/core/pasek.h"
#include "platform/ui/form_ref.h"

#include <QStringList>

class SeriesWindow {
public:
    virtual ~SeriesWindow() = default;
    // Repaints the main window at once.
    virtual void RepaintWindow() = 0;
    // Empties the report label lblRaport of the open chart window.
    virtual void emptyChartReport() = 0;
    // Glowna.RaportDoWykresu: the open chart window's report text from table raport of the
    // current database.
    virtual void RaportDoWykresu() = 0;
    // Stores the weighings that wait for the store, which belong to the series; fails with the
    // engine's error while another program still holds the store's file.
    virtual void storeWaitingWeighings() = 0;
    // Stores what waits for the store (an ended series to empty from it first) as soon as
    // another program lets it go.
    virtual void storeWaitingWhenFree() = 0;
    // What waits for the store, each weighing named by its time, mass and unit.
    virtual QStringList waitingWeighings() const = 0;
};

struct SeriesContext {
    // The state, the data controls (Adodc1 holds the current series), the statistics, and the
    // program folder.
    LiveStore& store;
    ui::FormRef<Pasek>& pasek;
    SeriesWindow& window;
};
