#pragma once
// The main window: menu bar, toolbar, the grid of the current series with the acceptance limits
// above it, and the frame of the eleven live statistics. Its load configures the program and
// opens the link to the balance (glowna_load.cpp).
#include "app/acquisition/acceptance_limits.h"
#include "app/acquisition/acquisition_window.h"
#include "app/acquisition/automatic_work.h"
#include "app/acquisition/continuous_transmission.h"
#include "app/acquisition/frame_processor.h"
#include "app/acquisition/link_commands.h"
#include "app/acquisition/statistics.h"
#include "app/core/data_controls.h"
#include "app/core/live_store.h"
#include "app/core/statistics_labels.h"
#include "app/series/c_seria.h"
#include "app/series/chart_host.h"
#include "app/series/series_commands.h"
#include "app/series/series_window.h"
#include "platform/ui/form.h"

#include <array>
#include <memory>

class CommControl;
class PrintCommand;
struct Program;

namespace db {
class RecordsetModel;
}

namespace ui {
class CheckBox;
class CommonDialog;
class DataGrid;
class Frame;
class ImageList;
class Label;
class MenuItem;
class TextBox;
class Timer;
class Toolbar;
class ToolbarButton;
} // namespace ui

class Glowna : public ui::Form,
               public StatisticsLabels,
               public LiveStoreWindow,
               public AcquisitionWindow,
               public SeriesWindow,
               public ChartHost {
    Q_OBJECT
public:
    explicit Glowna(Program& program);
    ~Glowna() override;

    // Controls, in the design's control order.
    ui::ImageList* ImageList1;
    ui::Toolbar* Toolbar1;
    ui::CheckBox* ChMin;
    ui::TextBox* txtMin;
    ui::CheckBox* ChMax;
    ui::TextBox* txtMax;
    ui::Frame* Frame1;
    ui::DataGrid* DataGrid1;
    ui::Frame* Frame2;
    ui::CheckBox* Check1;
    std::array<ui::Label*, 11> CaptionLabels; // Label1 ... Label11
    ui::Label *lblLiczba, *lblMin, *lblMax, *lblSrednia, *lblOSrenie, *lblOStd, *lblOKwadrat,
        *lblWar, *lblEWar, *lblEOdch, *lblSuma;
    ui::CommonDialog* CommonDialog1;
    ui::Timer* Timer2;
    ui::Timer* tmrEthernet;
    ui::Timer* tmrCiecze;

    ui::MenuItem *mnuplik, *mnunowa, *mnuotworz, *mnuzapisz, *mnudrukuj, *mnuseparator1,
        *mnuwyjscie;
    ui::MenuItem *mnupomiar, *mnustart, *mnustop, *mnupauza, *mnuseparator3, *mnuodczyt, *mnutara,
        *mnuCiagla, *mnuStabilne, *mnuseparator2, *mnuRaport, *mnuwykres;
    ui::MenuItem *mnuustawienia, *mnuopcje, *mnucykl, *mnuustwykres;
    ui::MenuItem* Languuage;
    ui::MenuItem *mnuGestosc, *mnuCialaStale, *mnuCiecze;
    ui::MenuItem* mnupomoc;

    // The data controls Adodc1 ... Adodc4.
    DataControls data;
    // The eleven figures beside the grid.
    Statistics statistics;

    // Automatic readings: twice the cycle's timer setting.
    std::int32_t lTim2 = 0;

    // Automatic work, cycles and continuous transmission (glowna_modes.cpp).
    // The tick counter of the running period of automatic readings.
    std::int32_t lTim2L = 0;
    // The unstable-reading option as it stood when continuous transmission started.
    bool lastStable = false;
    void UnloadWykres() override;
    bool NowaSeria() override;
    void ShowFilm() override;
    void UnloadFilm() override;
    void RepaintWindow() override;
    bool importWaitingFrames() override;

    // The link control of frmCustom, set by the load; its events arrive at the MSComm1_ handlers.
    CommControl* MSComm1 = nullptr;
    // The traffic log window is open; sent and received texts are echoed to it.
    bool debugShow = false;

    // The main window's series model: created empty by the load; no command fills it.
    std::unique_ptr<cSeria> Seria;

    using ui::Form::setCaption;
    // StatisticsLabels
    QString caption(StatisticsLabel label) const override;
    void setCaption(StatisticsLabel label, const QString& caption) override;
    // LiveStoreWindow
    void BindGrid(db::DataControl& control) override;
    void RecordsetToSeria(db::Recordset* recordset) override;
    // AcquisitionWindow
    bool trafficLogOpen() const override { return debugShow; }
    void DebugText(const QString& message, const QString& direction) override;
    void AppendToReport(const QString& frame) override;
    void HandToLiquidDensity(const QString& frame) override;
    // AcquisitionWindow and ChartHost
    void UstawWykres() override;

    // Sends a command to the balance and echoes it to the open traffic log.
    void OutputDataAndDebug(const QString& txt);
    // The Read command.
    void OdpytajWage();

    // Menu commands; each toolbar button runs the same routine as its menu item.
    void mnunowa_Click();
    void mnuotworz_Click();
    void mnuzapisz_Click();
    bool saveSeries() override;
    void mnudrukuj_Click();
    void mnuwyjscie_Click();
    void mnustart_Click();
    void mnustop_Click() override;
    void mnupauza_Click();
    void mnuodczyt_Click();
    void mnutara_Click();
    void mnuCiagla_Click();
    void mnuStabilne_Click();
    void mnuRaport_Click();
    void mnuwykres_Click();
    void mnuopcje_Click();
    void mnucykl_Click();
    void mnuustwykres_Click();
    void Languuage_Click();
    void mnuCiecze_Click();
    void mnupomoc_Click();

    void Toolbar1_ButtonClick(ui::ToolbarButton* Button);
    // Closes an open link, opens a closed one; a link left closed stops the reconnect timer.
    void PrzelaczPolaczenie();

    void Check1_Click();
    void DataGrid1_Click();
    void DataGrid1_DblClick();
    void ChMax_Click();
    void ChMin_Click();
    void txtMax_Validate(int& Cancel);
    void txtMin_Validate(int& Cancel);

    void MSComm1_OnComm(const QString& FrameData, int FramesCount, int BufferCount,
                        bool& ClearFrameData);
    void MSComm1_ErrorComm(int Number, const QString& Description, int Source);
    void MSComm1_CommIsOpen(bool State);

    void Timer2_Timer();
    void tmrEthernet_Timer();
    void tmrCiecze_Timer();

    // Shows the traffic log window, not modal.
    void PokazDebugForm();
    // Shows the options window modal; the load waits until it is closed.
    void PokazOpcje();

    // Series files, series commands and the shut-down (glowna_series.cpp, glowna_shutdown.cpp).
    // A series file was opened and the data controls work on it in place.
    bool bolOldFile = false;
    // The series commands: the Save command also runs for the shut-down and automatic work, and
    // tells them whether it failed.
    SeriesCommands& series();
    // SeriesWindow (and ChartHost: RaportDoWykresu)
    void emptyChartReport() override;
    void RaportDoWykresu() override;
    void storeWaitingWeighings() override;
    void storeWaitingWhenFree() override;
    QStringList waitingWeighings() const override;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

private:
    // The shut-down's steps once the user agreed to close.
    void closeDown();
    // The load's first step: ends the program when another copy uses the program folder.
    void endIfFolderInUse();
    std::unique_ptr<LiveStore> m_store;
    std::unique_ptr<SeriesCommands> m_series;

    void createMenus();
    void createToolbar();
    void createStatistics();
    void connectHandlers();
    ui::Label* statisticsLabel(StatisticsLabel label) const;

    Program& m_program;
    // The rows the grid shows: a model over the data control it is bound to.
    db::RecordsetModel* m_gridModel = nullptr;
    db::DataControl* m_gridControl = nullptr;
    // The behaviour behind the link commands, the received frames and the acceptance limits.
    std::unique_ptr<LinkCommands> m_link;
    std::unique_ptr<FrameProcessor> m_frames;
    std::unique_ptr<AcceptanceLimits> m_limits;
    std::unique_ptr<AutomaticWork> m_automatic;
    std::unique_ptr<ContinuousTransmission> m_continuous;

    // The print command (glowna_print.cpp), made on first use; it stays to refuse a print asked
    // for while one is copying.
    std::unique_ptr<PrintCommand> m_print;
    // Liquid-density mode: the frames received since tmrCiecze was started, each with its CR LF.
    QString m_liquidFrames;
};
