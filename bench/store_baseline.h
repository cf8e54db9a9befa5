#pragma once
// What the benchmarks of the live store share: a program folder whose dane.mdb holds 100,000
// weighings, the raw SQLite baseline of one weighing's store work, and a reporter that prints
// each benchmark's ratio to its baseline.
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace bench {

inline constexpr int kRows = 100000;

// Appends kRows weighings to table pomiary of the file.
void fillWithWeighings(const QString& dane);

// A program folder with a copy of the built dane.mdb holding kRows weighings.
struct FilledFolder {
    FilledFolder();
    QTemporaryDir dir;
    QString dane = dir.filePath(QStringLiteral("dane.mdb"));
};

// Raw SQLite inserting one weighing's row and reading the aggregate of the statistics.
void RawWeighing(benchmark::State& run);

// Keeps each benchmark's real time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Prints "ours: time, ratio x raw" when both ran; a benchmark is named by its function or
    // by its whole name with arguments.
    void printRatio(const char* ours, const char* raw) const;

private:
    std::map<std::string, double> m_times;
};

} // namespace bench
