#pragma once
// The series routines on a program folder of their own: the built dane.mdb with its data
// controls on the live store as the main window sets them, the built-in message table, the
// progress window, and a main window that records what it was asked to do.
#include "app/series/series_window.h"
#include "tests/app/core/store_fixture.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace test {

class RecordingSeriesWindow : public SeriesWindow {
public:
    void RepaintWindow() override { ++repaints; }
    void emptyChartReport() override { calls << "emptyChartReport"; }
    void RaportDoWykresu() override { calls << "RaportDoWykresu"; }
    void storeWaitingWeighings() override {
        if (storing)
            storing();
    }
    void storeWaitingWhenFree() override { calls << "storeWaitingWhenFree"; }
    QStringList waitingWeighings() const override { return {}; }
    int repaints = 0;
    QStringList calls;
    // What storing the waiting weighings does, as the main window's frame processor would.
    std::function<void()> storing;
};

// One measurement as the frame processor stores it.
struct Weighing {
    double masa;
    QString opis = QStringLiteral(" ");
    QString jm = QStringLiteral("g");
};

struct SeriesFixture : StoreFixture {
    SeriesFixture();

    // Points the four data controls at the file of the folder as the main window does.
    void pointControlsAt(const QString& name);
    // Stores weighings through the grid's recordset, as the frame processor does.
    void weigh(const QList<Weighing>& weighings);
    // Rows of the grid's recordset.
    int gridRows() const;
    // A table of a database file of the folder, one list of values per row.
    QList<QVariantList> tableOf(const QString& name, const QString& table) const;
    void addReport(const QString& name, const QString& text) const;

    // The date and time every weighing of a test carries.
    QDateTime when{QDate(2026, 3, 14), QTime(9, 26, 53)};
    RecordingSeriesWindow seriesWindow;
    ui::FormRef<Pasek> pasek{[this] { return std::make_unique<Pasek>(state); }};
    SeriesContext context{store, pasek, seriesWindow};
};

} // namespace test
