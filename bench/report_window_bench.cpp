// The calibration-report window taking the balance's report a line at a time, shown on the
// offscreen platform: each line is appended as the frame processor appends a received frame (the
// clean-up's passes over the whole text included) and the window is painted before the next
// line. From an empty report, 100 lines and 2,000 lines: when an append costs the same at any
// length of the text, the 2,000 lines take 20 times as long as the 100. last_ms_per_line is the
// mean cost of the last 100 appends of a run.
#include "app/series/raport.h"
#include "bench/ratio_reporter.h"
#include "platform/ui/form_ref.h"
#include "platform/ui/label.h"
#include "tests/app/series/chart_fixture.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kLastLines = 100;

// A line of a calibration report as a balance prints it; none of the clean-up's patterns.
QString reportLine(int i) {
    return QStringLiteral("Pomiar %1   wzorzec 200.0000 g   odchylenie 0.00%2 g\r\n")
        .arg(i, 5)
        .arg(i % 97, 2, 10, QLatin1Char('0'));
}

void AppendReportLines(benchmark::State& run) {
    const int lines = static_cast<int>(run.range(0));
    test::ChartFixture fixture;
    ui::FormRef<Raport> window{
        [&] { return std::make_unique<Raport>(fixture.state, fixture.data, fixture.host); }};
    for (auto _ : run) {
        run.PauseTiming();
        window->Show();
        QApplication::processEvents();
        QElapsedTimer lastLines;
        run.ResumeTiming();
        for (int i = 0; i < lines; ++i) {
            if (i == lines - kLastLines)
                lastLines.start();
            window->AppendToReport(reportLine(i));
            QApplication::processEvents();
        }
        run.counters["last_ms_per_line"] = lastLines.nsecsElapsed() / 1e6 / kLastLines;
        run.PauseTiming();
        if (window->lblRaport->Caption().size() != lines * reportLine(0).size())
            run.SkipWithError("the report does not hold every line");
        window.unload();
        run.ResumeTiming();
    }
}

BENCHMARK(AppendReportLines)
    ->ArgName("lines")
    ->Arg(100)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"AppendReportLines/lines:2000/iterations:1/repeats:3",
                                  "AppendReportLines/lines:100/iterations:1/repeats:3"}});
}
