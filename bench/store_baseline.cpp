#include "bench/store_baseline.h"

#include "platform/core/timestamp.h"
#include "platform/db/database_file.h"

#include <QDateTime>
#include <QFile>

#include <sqlite3.h>

#include <cstdio>

namespace bench {

void fillWithWeighings(const QString& dane) {
    auto file = db::DatabaseFile::open(dane);
    file->exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "%1) INSERT INTO pomiary (Lp, data, Godzina, Timer, Masa, Jm, LpTekst, "
                       "Nr_wagi, Opis) SELECT i, 46000.0, 46000.0 + i / 86400.0, i, "
                       "100.0 + (i % 97) * 0.001, 'g', CAST(i AS TEXT), '1', ' ' FROM n")
            .arg(kRows));
}

FilledFolder::FilledFolder() {
    QFile::copy(QStringLiteral(POMIAR_STORE_TEMPLATE), dane);
    fillWithWeighings(dane);
}

void RawWeighing(benchmark::State& run) {
    FilledFolder folder;
    sqlite3* db = nullptr;
    sqlite3_open(folder.dane.toUtf8().constData(), &db);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO pomiary (Lp, data, Godzina, Timer, Nr_wagi, Masa, Jm, "
                       "LpTekst, Opis) VALUES (?, ?, ?, ?, '1', ?, 'g', ?, ' ')",
                       -1, &insert, nullptr);
    sqlite3_stmt* aggregate = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT max(Masa), min(Masa), avg(Masa), sum(Masa), count(*), "
                       "sum(Masa * Masa) FROM pomiary",
                       -1, &aggregate, nullptr);
    const double stamp = rt::ToTimeStamp(QDateTime::currentDateTime());
    int lp = kRows;
    for (auto _ : run) {
        ++lp;
        sqlite3_bind_int(insert, 1, lp);
        sqlite3_bind_double(insert, 2, static_cast<int>(stamp));
        sqlite3_bind_double(insert, 3, stamp);
        sqlite3_bind_int(insert, 4, lp);
        sqlite3_bind_double(insert, 5, 100.5);
        const std::string text = std::to_string(lp);
        sqlite3_bind_text(insert, 6, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_step(aggregate);
        benchmark::DoNotOptimize(sqlite3_column_double(aggregate, 3));
        sqlite3_reset(aggregate);
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(aggregate);
    sqlite3_close(db);
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::printRatio(const char* ours, const char* raw) const {
    const auto a = m_times.find(ours);
    const auto b = m_times.find(raw);
    if (a == m_times.end() || b == m_times.end() || b->second <= 0)
        return;
    std::printf("%-24s %10.3f ms  %6.2f x raw SQLite (%s)\n", ours, a->second,
                a->second / b->second, raw);
}

} // namespace bench
