// A series of 5,000 items replayed into the permeability view. Every plotted item rescales both
// charts and a rescale places every earlier point again, so a replay places points a number of
// times proportional to the square of the item count. The baseline does only that bare work:
// for each item it places all points so far of two charts from plain floats into pixels, with no
// tag texts, widgets or series model. The view's replay is reported as a ratio to it.
#include "app/series/c_seria.h"
#include "app/series/frm_wagosuszarka.h"
#include "app/series/my_wykres.h"
#include "bench/ratio_reporter.h"

#include <QElapsedTimer>
#include <QPointF>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kItems = 5000;

// A series a minute per item, losing mass ever slower with a little noise.
const cSeria& series() {
    static cSeria* seria = [] {
        auto* built = new cSeria;
        for (int i = 0; i < kItems; ++i)
            built->PomiarAdd(50 - 3 * std::log1p(i) + 0.05 * std::sin(i * 1.7),
                             QStringLiteral("2024-01-%1 %2:%3:00")
                                 .arg(1 + i / 1440, 2, 10, QLatin1Char('0'))
                                 .arg(i / 60 % 24, 2, 10, QLatin1Char('0'))
                                 .arg(i % 60, 2, 10, QLatin1Char('0')));
        return built;
    }();
    return *seria;
}

// The quadratic placement alone: two charts of 400 by 200 pixels, rescaled at every item.
double baselineReplaySeconds() {
    std::vector<float> xs;
    std::vector<float> ys;
    for (const auto& item : series().PomiarEnum()) {
        xs.push_back(static_cast<float>(item->Key().toInt()));
        ys.push_back(static_cast<float>(item->IncrementRatio()));
    }
    std::vector<QPointF> places(xs.size());
    QElapsedTimer timer;
    timer.start();
    for (std::size_t count = 1; count <= xs.size(); ++count) {
        const double width = count * 1.01;
        for (int chart = 0; chart < 2; ++chart)
            for (std::size_t i = 0; i < count; ++i)
                places[i] = QPointF(xs[i] / width * 400, (ys[i] - 1.0) / -1.1 * 200);
        benchmark::DoNotOptimize(places.data());
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

void BaselineReplay(benchmark::State& run) {
    for (auto _ : run)
        run.SetIterationTime(baselineReplaySeconds());
}

void ReplayIntoView(benchmark::State& run) {
    cSeria& seria = const_cast<cSeria&>(series());
    for (auto _ : run) {
        frmWagosuszarka view;
        QElapsedTimer timer;
        timer.start();
        view.SetSerial(seria);
        run.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        if (view.MyWykres1->ElementCount() != kItems + 1)
            run.SkipWithError("an item was not plotted");
    }
}

BENCHMARK(BaselineReplay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(ReplayIntoView)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv, {{"ReplayIntoView", "BaselineReplay"}},
                                [] { series(); });
}
