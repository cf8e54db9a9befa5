// The main window's series commands New, Open and Save, carried out by the series commands.
#include "app/windows/glowna.h"

#include "app/windows/program.h"
#include "platform/db/jet_error.h"

// Made on first use. The store comes first because the commands are built on a reference to it. In
// the class m_series is declared after m_store, so it is destroyed before it; keep that order.
SeriesCommands& Glowna::series() {
    if (m_series == nullptr) {
        ProgramState& state = m_program.state;
        m_store = std::make_unique<LiveStore>(
            LiveStore{state, data, statistics, *this, state.ProgramFolder});
        m_series = std::make_unique<SeriesCommands>(SeriesContext{*m_store, m_program.pasek, *this},
                                                    *CommonDialog1, bolOldFile);
    }
    return *m_series;
}

// Turns weighings left waiting into a locked-store error, for callers that cannot go on without
// them.
void Glowna::storeWaitingWeighings() {
    if (!m_frames->storeWaitingWeighings())
        db::raiseJet(db::JetFailure::Locked);
}

// The same attempt, but weighings that must wait longer are no error.
void Glowna::storeWaitingWhenFree() {
    m_frames->storeWaitingWeighings();
}

QStringList Glowna::waitingWeighings() const {
    return m_continuous->waitingFrames() + m_frames->waitingWeighings();
}

void Glowna::mnunowa_Click() {
    series().mnunowa_Click();
}

void Glowna::mnuotworz_Click() {
    series().mnuotworz_Click();
}

void Glowna::mnuzapisz_Click() {
    series().mnuzapisz_Click();
}

// Passes on whether the save lets the series end; the menu command ignores that result.
bool Glowna::saveSeries() {
    return seriesMayEnd(series().mnuzapisz_Click());
}
