// The main window's modes of acquisition: automatic work and its tick, the cycle settings, and
// continuous transmission with its animation window.
#include "app/windows/glowna.h"

#include "app/acquisition/error_handling.h"
#include "app/core/live_store.h"
#include "app/windows/program.h"

void Glowna::mnustart_Click() {
    endsSilentlyOnError([&] { m_automatic->mnustart_Click(); });
}

void Glowna::mnustop_Click() {
    endsSilentlyOnError([&] { m_automatic->mnustop_Click(); });
}

void Glowna::mnupauza_Click() {
    endsSilentlyOnError([&] { m_automatic->mnupauza_Click(); });
}

void Glowna::Timer2_Timer() {
    endsSilentlyOnError([&] { m_automatic->Timer2_Timer(); });
}

void Glowna::mnucykl_Click() {
    endsSilentlyOnError([&] { m_program.cykl->Show(); });
}

void Glowna::mnuCiagla_Click() {
    endsSilentlyOnError([&] { m_continuous->mnuCiagla_Click(); });
}

void Glowna::NowaSeria() {
    LiveStore store{m_program.state, data, statistics, *this, m_program.state.ProgramFolder};
    Module1::NowaSeria(store);
    // The data controls are on the live store again: a series file opened before is no longer
    // the series, and a Save that writes nothing would otherwise drop the new one.
    bolOldFile = false;
}

void Glowna::ShowFilm() {
    m_program.film->Show();
}

void Glowna::UnloadFilm() {
    m_program.film.unload();
}

void Glowna::RepaintWindow() {
    repaint();
}
