#pragma once
// What the benchmarks of the live store share: a program folder whose dane.mdb holds 100,000
// weighings, the raw SQLite baseline of one weighing's store work, and the reporter of ratios.
#include "bench/ratio_reporter.h"

#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace bench {

inline constexpr int kRows = 100000;

// Appends `rows` weighings to table pomiary of the file.
void fillWithWeighings(const QString& dane, int rows = kRows);

// A program folder with a copy of the built dane.mdb holding `rows` weighings.
struct FilledFolder {
    explicit FilledFolder(int rows = kRows);
    QTemporaryDir dir;
    QString dane = dir.filePath(QStringLiteral("dane.mdb"));
};

// Raw SQLite opening the file and stepping through every row of a table, touching every value;
// gives what it touched, so the reading cannot be left out.
long long rawReadAll(const QString& file, const char* table);

// Raw SQLite doing one weighing's store work by the best plain practice (see its definition).
void RawWeighing(benchmark::State& run);
// The same for a weighing as a frame brings it: the mass read from the balance's reading text
// and the time stamp taken from the local clock, by plain C, for every weighing.
void RawFrameWeighing(benchmark::State& run);

} // namespace bench
