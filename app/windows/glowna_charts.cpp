// The main window's chart and calibration-report commands, and the redraws it owes them after
// each weighing and each received frame.
#include "app/core/error_box.h"
#include "app/series/chart_command.h"
#include "app/series/ustaw_wykres.h"
#include "app/windows/glowna.h"
#include "app/windows/program.h"
#include "platform/ui/label.h"

// ChartMayOpen is asked first, and a refusal leaves the state untouched. After a yes the flag is
// set and the report text passed on before the window is shown.
void Glowna::mnuwykres_Click() {
    showingErrors([&] {
        if (!ChartMayOpen(m_program.state, data.Adodc1))
            return;
        m_program.state.WykresOtwarty = true;
        RaportDoWykresu();
        m_program.wykres->Show();
    });
}

void Glowna::mnuustwykres_Click() {
    showingErrors([&] { m_program.wykresopcje->showModal(); });
}

void Glowna::mnuRaport_Click() {
    showingErrors([&] { m_program.raport->showModal(); });
}

// Without a loaded chart window there is nothing to redraw, so a weighing costs no chart work.
void Glowna::UstawWykres() {
    if (Wykres* chart = m_program.wykres.ifLoaded())
        Module1::UstawWykres(m_program.state, data, *chart);
}

void Glowna::RaportDoWykresu() {
    m_program.wykres->RaportDoWykresu();
}

// Only the label of a loaded chart is cleared.
void Glowna::emptyChartReport() {
    if (Wykres* chart = m_program.wykres.ifLoaded())
        chart->lblRaport->setCaption(QString());
}

// A frame that arrives while no report window is loaded is not kept for it here.
void Glowna::AppendToReport(const QString& frame) {
    if (Raport* report = m_program.raport.ifLoaded())
        report->AppendToReport(frame);
}

void Glowna::UnloadWykres() {
    m_program.wykres.unload();
}
