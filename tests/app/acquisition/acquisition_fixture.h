#pragma once
// A stand-in main window with the controls the acquisition routines use, a program folder with
// a copy of the built dane.mdb, the data controls on it, real statistics on plain labels, and a
// recording window for the parts the main window owns (report, chart, traffic log, stop).
#include "app/acquisition/acquisition_window.h"
#include "app/acquisition/automatic_work.h"
#include "app/acquisition/continuous_transmission.h"
#include "app/acquisition/link_commands.h"
#include "app/acquisition/statistics.h"
#include "app/core/data_controls.h"
#include "app/core/program_state.h"

#include "platform/db/recordset_model.h"
#include "platform/ui/check_box.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/image_list.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/text_box.h"
#include "platform/ui/timer.h"
#include "platform/ui/toolbar.h"
#include "tests/support/temp_folder.h"

#include <QDateTime>
#include <QMap>
#include <QStringList>

#include <functional>

namespace test {

class MainControlsForm : public ui::Form {
    Q_OBJECT
public:
    MainControlsForm();

    ui::Toolbar* Toolbar1;
    ui::ImageList* ImageList1;
    ui::CheckBox* ChMin;
    ui::TextBox* txtMin;
    ui::CheckBox* ChMax;
    ui::TextBox* txtMax;
    ui::DataGrid* DataGrid1;
    ui::CheckBox* Check1;
    ui::Timer* Timer2;
    ui::Timer* tmrEthernet;
    ui::Timer* tmrCiecze;
    ui::MenuItem* mnuplik;
    ui::MenuItem* mnunowa;
    ui::MenuItem* mnuotworz;
    ui::MenuItem* mnuzapisz;
    ui::MenuItem* mnudrukuj;
    ui::MenuItem* mnupomiar;
    ui::MenuItem* mnustart;
    ui::MenuItem* mnustop;
    ui::MenuItem* mnupauza;
    ui::MenuItem* mnuodczyt;
    ui::MenuItem* mnutara;
    ui::MenuItem* mnuCiagla;
    ui::MenuItem* mnuStabilne;
    ui::MenuItem* mnuRaport;
    ui::MenuItem* mnuwykres;

    FrameControls frameControls();
    LinkControls linkControls();
    AutomaticControls automaticControls();
    TransmissionControls transmissionControls();
};

class PlainLabels : public StatisticsLabels {
public:
    QString caption(StatisticsLabel label) const override { return captions.value(label); }
    void setCaption(StatisticsLabel label, const QString& caption) override {
        captions[label] = caption;
    }
    QMap<StatisticsLabel, QString> captions;
};

class RecordingWindow : public AcquisitionWindow {
public:
    bool trafficLogOpen() const override { return logOpen; }
    void DebugText(const QString& message, const QString& direction) override {
        calls << "DebugText " + direction + message;
    }
    void AppendToReport(const QString& frame) override { calls << "AppendToReport " + frame; }
    void HandToLiquidDensity(const QString& frame) override {
        calls << "HandToLiquidDensity " + frame;
    }
    void mnustop_Click() override { calls << "mnustop_Click"; }
    void UstawWykres() override { calls << "UstawWykres"; }
    void UnloadWykres() override { calls << "UnloadWykres"; }
    bool saveSeries() override {
        calls << "saveSeries";
        return saveWorks;
    }
    bool NowaSeria() override {
        calls << "NowaSeria";
        return true;
    }
    void ShowFilm() override { calls << "ShowFilm"; }
    void UnloadFilm() override { calls << "UnloadFilm"; }
    void RepaintWindow() override {}
    void storeWaitingWhenFree() override { calls << "storeWaitingWhenFree"; }
    bool importWaitingFrames() override { return importing ? importing() : true; }

    bool logOpen = false;
    bool saveWorks = true;
    QStringList calls;
    // What importing the frames waiting for the store does, as the main window's continuous
    // transmission would.
    std::function<bool()> importing;
};

// One stored weighing as read back from table pomiary.
struct StoredRow {
    int Lp = 0;
    QDateTime data;
    QDateTime Godzina;
    int Timer = 0;
    double Masa = 0;
    QString Jm;
    QString LpTekst;
    QString Nr_wagi;
    QVariant status;
    QString Opis;
};

struct AcquisitionFixture {
    AcquisitionFixture();
    ~AcquisitionFixture();

    // Sets the wall clock the routines read.
    void setClock(const QDateTime& now);
    // The rows of table pomiary as the file holds them.
    std::vector<StoredRow> storedRows() const;
    // Text of the error log "Error1.log".
    QString errorLog() const;
    // Turns cycle work on with the windows in table order, the first one current.
    void startCycleWork(const std::vector<std::pair<int, int>>& windows);

    TempFolder folder;
    ProgramState state;
    DataControls data;
    PlainLabels labels;
    Statistics statistics{state, data, labels};
    RecordingWindow window;
    MainControlsForm form;
    db::RecordsetModel rowsModel{&data.Adodc1};
    QDateTime clock;
};

} // namespace test
