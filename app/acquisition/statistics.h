#pragma once
// The series statistics beside the grid: eleven figures computed from the statistics query of
// Adodc2 and the masses of the series, each written by the mass format; figures derived from
// others are computed from the texts already shown, read back as numbers.
#include "app/core/data_controls.h"
#include "app/core/program_state.h"
#include "app/core/series_statistics.h"
#include "app/core/statistics_labels.h"

#include <cstdint>

namespace Module1 {

// Computes and shows the eleven figures. Failures (a database that cannot be read, a label
// that does not read back as a number) go to the caller.
void ObliczStatystyki(const ProgramState& state, DataControls& controls, StatisticsLabels& labels);
// Blanks the eleven labels.
void WyczyscStatystyki(StatisticsLabels& labels);

} // namespace Module1

namespace Funkcje {

// The sum of squared deviations of the masses from the mean as shown; `sredniaOdchylka`
// receives the mean absolute deviation (0 for no masses).
double Odchylenia(double& sredniaOdchylka, const ProgramState& state,
                  const StatisticsLabels& labels);
// The variance estimator from the standard deviation as shown: s * (n / (n - 1)) * s, or 0 when
// no deviation is shown or n is 1.
double EstymatorWariancji(std::int32_t n, const StatisticsLabels& labels);

} // namespace Funkcje

// The statistics of the main window's series, as the live store and the check box use them.
class Statistics : public SeriesStatistics {
public:
    Statistics(const ProgramState& state, DataControls& controls, StatisticsLabels& labels)
        : m_state(state), m_controls(controls), m_labels(labels) {}

    void ObliczStatystyki() override;
    void WyczyscStatystyki() override;
    // The check box "Biezaca statystyka" clicked: ticked, with more than one row, the figures
    // are computed at once; unticking changes nothing shown.
    void Check1_Click(bool ticked);

private:
    const ProgramState& m_state;
    DataControls& m_controls;
    StatisticsLabels& m_labels;
};
