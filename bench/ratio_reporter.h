#pragma once
// A console reporter that also prints each benchmark's ratio to its baseline. Both sides of a
// ratio are the same statistic: the median of the repetitions when the run repeats
// (--benchmark_repetitions), else the one measurement; the mean, spread and other aggregates
// never stand in for a time.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Prints "ours: time, ratio x baseline" when both ran; a benchmark is named by its function
    // or by its whole name with arguments.
    void printRatio(const char* ours, const char* raw) const;
    // The median real time per iteration in milliseconds of a benchmark; < 0 when it did not run.
    double medianMs(const std::string& name) const;

private:
    void record(const std::string& name, double time);

    // Real time per iteration of every repetition, in the benchmark's time unit made ms.
    std::map<std::string, std::vector<double>> m_times;
};

// Runs the benchmarks asked for on the command line in a GUI application on the offscreen
// platform, with the built program folder and store (unless the environment names others), after
// `prepare`; then prints the ratio of each pair (ours, baseline). The program's exit code.
int runWithRatios(int argc, char** argv,
                  const std::vector<std::pair<std::string, std::string>>& ratios,
                  const std::function<void()>& prepare = {});

} // namespace bench
