#include "app/series/ustaw_wykres.h"

#include "app/core/data_controls.h"
#include "app/core/program_state.h"
#include "app/series/chart_settings.h"
#include "app/series/wykres.h"
#include "platform/core/format_pattern.h"
#include "platform/db/recordset.h"
#include "platform/db/recordset_model.h"
#include "platform/ui/chart.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Module1 {

namespace {

// The last weighings, earliest first, each with the two limits. The rows come latest first;
// a table with fewer rows than the count gives what it has.
std::vector<QVariantList> lastWeighingsTable(const ProgramState& state, const db::Recordset* rows) {
    using namespace ChartSettings;
    const int count = lastCount(text(state, kLiczbaPom));
    const auto upper = static_cast<float>(decimal(state, kMax));
    const auto lower = static_cast<float>(decimal(state, kMin));
    const int available = rows != nullptr && rows->isOpen() ? rows->storedRowCount() : 0;
    std::vector<QVariantList> table;
    for (int i = std::min(count, available); i >= 1; --i)
        table.push_back({rows->valueAt(i - 1, 0).toString() + QStringLiteral(" "),
                         rows->valueAt(i - 1, 1).toDouble(), upper, lower});
    return table;
}

// One label (and one tick) every fifth of the rows, rounded to the nearest whole number; at
// least one, so a short series is labelled row by row.
int divisionsFor(int rows) {
    return std::max(static_cast<int>(std::lround(rows / 5.0)), 1);
}

} // namespace

void UstawWykres(const ProgramState& state, DataControls& data, Wykres& wykres) {
    using namespace ChartSettings;
    ui::Chart& chart = *wykres.MSChart1;
    if (lastWeighings(state)) {
        chart.setChartData(lastWeighingsTable(state, data.Adodc3.recordset()));
    } else {
        data.Adodc3.Refresh();
        chart.setDataSource(wykres.chartRows());
    }

    // The value axis writes masses with as many decimals as the grid shows them.
    chart.setValueDecimals(PatternDecimals(state.MasaFormat));
    chart.setValueAutoScale(number(state, kOYAuto) != 0);
    if (!chart.ValueAutoScale()) {
        chart.setMajorDivision(10);
        chart.setValueMinimum(decimal(state, kOYMin));
        chart.setValueMaximum(decimal(state, kOYMax));
    }

    const db::Recordset* rows = data.Adodc3.recordset();
    const int divisions = divisionsFor(rows != nullptr && rows->isOpen() ? rows->RecordCount() : 0);
    chart.setCategoryAutoScale(false);
    chart.setDivisionsPerLabel(divisions);
    chart.setDivisionsPerTick(divisions);
    chart.setTickStyle(ui::TickStyle::None);
    chart.setFirstLabelAutoLayout(false);
}

} // namespace Module1
