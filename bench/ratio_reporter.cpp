/*
 * Gathers the time of each repetition while the benchmarks run and turns them into median ratios
 * once they have finished. ReportRuns feeds a map of times by name, which medianMs and printRatio
 * only read, so runWithRatios prints the ratios after RunSpecifiedBenchmarks returns.
 */
#include "bench/ratio_reporter.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>

namespace bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Aggregates (mean, median, stddev, cv) are printed but never taken as a time: the
        // median is computed here from the repetitions themselves.
        if (run.run_type != Run::RT_Iteration || run.error_occurred)
            continue;
        // The multiplier is units per second, so a run in nanoseconds is scaled by 1e3 / 1e9 =
        // 1e-6 and one in milliseconds by 1.
        const double ms = run.GetAdjustedRealTime() *
                          (1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit));
        record(run.run_name.function_name, ms);
        // The function name pools the times of all its arguments; the check keeps a name equal to
        // it from being recorded twice.
        if (run.benchmark_name() != run.run_name.function_name)
            record(run.benchmark_name(), ms);
    }
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::record(const std::string& name, double time) {
    m_times[name].push_back(time);
}

double RatioReporter::medianMs(const std::string& name) const {
    const auto found = m_times.find(name);
    if (found == m_times.end() || found->second.empty())
        return -1;
    // A copy, because nth_element reorders its input. For 4, 1, 3, 2 the upper middle is 3, the
    // largest before it 2, the median 2.5.
    std::vector<double> times = found->second;
    const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    if (times.size() % 2 == 1)
        return *middle;
    const double upper = *middle;
    const double lower = *std::max_element(times.begin(), middle);
    return (lower + upper) / 2;
}

void RatioReporter::printRatio(const char* ours, const char* raw) const {
    const double a = medianMs(ours);
    const double b = medianMs(raw);
    // Skips a pair with a side that did not run, and avoids dividing by zero.
    if (a < 0 || b <= 0)
        return;
    std::printf("%-24s %10.3f ms  %6.2f x %s (medians)\n", ours, a, a / b, raw);
}

int runWithRatios(int argc, char** argv,
                  const std::vector<std::pair<std::string, std::string>>& ratios,
                  const std::function<void()>& prepare) {
    // Set before QApplication is constructed, which picks its platform plugin then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("POMIAR_PROGRAM_FOLDER"))
        qputenv("POMIAR_PROGRAM_FOLDER", POMIAR_PROGRAM_FOLDER);
    if (qEnvironmentVariableIsEmpty("POMIAR_STORE_TEMPLATE"))
        qputenv("POMIAR_STORE_TEMPLATE", POMIAR_STORE_TEMPLATE);
    QApplication application(argc, argv);
    if (prepare)
        prepare();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [ours, raw] : ratios)
        reporter.printRatio(ours.c_str(), raw.c_str());
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
