// The main window's modes of acquisition: automatic work and its tick, the cycle settings, and
// continuous transmission with its animation window.
#include "app/windows/glowna.h"

#include "app/acquisition/error_handling.h"
#include "app/windows/program.h"

void Glowna::mnustart_Click() {
    endsSilentlyOnError([&] { m_automatic->mnustart_Click(); });
}

// Also runs for the exit command, which stops automatic work while the Stop item is enabled.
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

// False means that an opened series file has not taken its weighings; the current series then
// stays as it is. Without an opened file that check is skipped.
bool Glowna::NowaSeria() {
    if (bolOldFile && !series().storedIntoOpenedFile())
        return false;
    series().startNewSeries();
    return true;
}

// Unlike the commands above, this lets an error through to the caller.
bool Glowna::importWaitingFrames() {
    return m_continuous->importWaitingFrames();
}

void Glowna::ShowFilm() {
    m_program.film->Show();
}

void Glowna::UnloadFilm() {
    m_program.film.unload();
}

void Glowna::RepaintWindow() {
    // Paints at once, where update() would wait for the event loop.
    repaint();
}
