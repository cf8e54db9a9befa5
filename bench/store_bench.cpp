// The live store at 100,000 weighings: one accepted weighing's store work (append the row
// through the grid's recordset, re-read it, compute the statistics) and the compaction of the
// file, each against raw SQLite doing the same writes and aggregate in the same run; and the
// first load of the grid's rows against raw SQLite reading them.
#include "app/acquisition/statistics.h"
#include "app/core/compaction.h"
#include "app/core/live_store.h"
#include "platform/core/timestamp.h"
#include "platform/db/data_control.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kRows = 100000;

const QString kStatisticsQuery =
    QStringLiteral("SELECT Max(masa) AS maksimum, Min(masa) AS minimum, StDev(masa) AS "
                   "odchylenie, Avg(masa) AS srednia , Sum(masa) AS suma ,count(*) as ilosc "
                   "FROM pomiary;");

class PlainLabels : public StatisticsLabels {
public:
    QString caption(StatisticsLabel label) const override { return m_captions.value(label); }
    void setCaption(StatisticsLabel label, const QString& caption) override {
        m_captions[label] = caption;
    }

private:
    QMap<StatisticsLabel, QString> m_captions;
};

// A program folder with dane.mdb holding kRows weighings.
struct Folder {
    QTemporaryDir dir;
    QString dane = dir.filePath(QStringLiteral("dane.mdb"));

    Folder() {
        QFile::copy(QStringLiteral(POMIAR_PROGRAM_FOLDER "/dane.mdb"), dane);
        auto file = db::DatabaseFile::open(dane);
        file->exec(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "%1) INSERT INTO pomiary (Lp, data, Godzina, Timer, Masa, Jm, LpTekst, "
                       "Nr_wagi, Opis) SELECT i, 46000.0, 46000.0 + i / 86400.0, i, "
                       "100.0 + (i % 97) * 0.001, 'g', CAST(i AS TEXT), '1', ' ' FROM n")
                       .arg(kRows));
    }
};

void WeighingStoreWork(benchmark::State& run) {
    Folder folder;
    ProgramState state;
    state.MasaFormat = QStringLiteral("#0.0000");
    state.Wartosci.resize(kRows);
    for (int i = 1; i <= kRows; ++i)
        state.Wartosci(i) = 100.0 + (i % 97) * 0.001;
    DataControls controls;
    PlainLabels labels;
    Statistics statistics(state, controls, labels);
    const QString live = Module1::LiveConnectionText(folder.dir.path());
    controls.Adodc1.setConnectionString(live);
    controls.Adodc1.setRecordSource(QStringLiteral("select * from pomiary;"));
    controls.Adodc2.setConnectionString(live);
    controls.Adodc2.setRecordSource(kStatisticsQuery);
    controls.Adodc1.Refresh();
    controls.Adodc2.Refresh();
    db::Recordset* rows = controls.Adodc1.recordset();
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : run) {
        const double mass = 100.5;
        const int lp = rows->RecordCount() + 1;
        rows->AddNew();
        rows->setField(QStringLiteral("Lp"), lp);
        rows->setField(QStringLiteral("data"), QDateTime(now.date(), QTime(0, 0)));
        rows->setField(QStringLiteral("Godzina"), now);
        rows->setField(QStringLiteral("Timer"), lp);
        rows->setField(QStringLiteral("Nr_wagi"), QStringLiteral("1"));
        rows->setField(QStringLiteral("Masa"), mass);
        rows->setField(QStringLiteral("Jm"), QStringLiteral("g"));
        rows->setField(QStringLiteral("LpTekst"), QString::number(lp));
        rows->setField(QStringLiteral("Opis"), QStringLiteral(" "));
        rows->Update();
        rows->Requery();
        rows->MoveLast();
        state.Wartosci.resize(state.Wartosci.UBound() + 1);
        state.Wartosci(state.Wartosci.UBound()) = mass;
        statistics.ObliczStatystyki();
    }
}

void RawWeighing(benchmark::State& run) {
    Folder folder;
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

void Compaction(benchmark::State& run) {
    Folder folder;
    ProgramState state;
    for (auto _ : run) {
        Module1::KompaktujBaze(state, folder.dir.path(), folder.dane);
        if (!state.BazaSkompaktowana)
            run.SkipWithError("compaction failed");
    }
}

void RawCompaction(benchmark::State& run) {
    Folder folder;
    const QByteArray dane = folder.dane.toUtf8();
    const QByteArray scratch = folder.dir.filePath(QStringLiteral("dane2.mdb")).toUtf8();
    const auto vacuumInto = [](const QByteArray& source, const QByteArray& target) {
        sqlite3* db = nullptr;
        sqlite3_open(source.constData(), &db);
        sqlite3_stmt* vacuum = nullptr;
        sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &vacuum, nullptr);
        sqlite3_bind_text(vacuum, 1, target.constData(), -1, SQLITE_STATIC);
        sqlite3_step(vacuum);
        sqlite3_finalize(vacuum);
        sqlite3_close(db);
    };
    for (auto _ : run) {
        std::remove(scratch.constData());
        vacuumInto(dane, scratch);
        std::remove(dane.constData());
        vacuumInto(scratch, dane);
    }
}

// What the grid waits for when a series of kRows is opened: the data control's first Refresh.
void GridLoad(benchmark::State& run) {
    Folder folder;
    const QString live = Module1::LiveConnectionText(folder.dir.path());
    for (auto _ : run) {
        db::DataControl adodc;
        adodc.setConnectionString(live);
        adodc.setRecordSource(QStringLiteral("select * from pomiary;"));
        adodc.Refresh();
        benchmark::DoNotOptimize(adodc.recordset()->RecordCount());
    }
}

void RawGridLoad(benchmark::State& run) {
    Folder folder;
    for (auto _ : run) {
        sqlite3* db = nullptr;
        sqlite3_open(folder.dane.toUtf8().constData(), &db);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT rowid, * FROM pomiary", -1, &select, nullptr);
        long long cells = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(select); ++column)
                cells += sqlite3_column_type(select, column) == SQLITE_TEXT
                             ? sqlite3_column_bytes(select, column)
                             : 1;
        }
        benchmark::DoNotOptimize(cells);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
}

BENCHMARK(WeighingStoreWork)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(RawWeighing)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Compaction)->Unit(benchmark::kMillisecond);
BENCHMARK(RawCompaction)->Unit(benchmark::kMillisecond);
BENCHMARK(GridLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(RawGridLoad)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's real time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* ours, const char* raw) {
        const auto a = reporter.times.find(ours);
        const auto b = reporter.times.find(raw);
        if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0)
            return;
        std::printf("%-20s %10.3f ms  %6.2f x raw SQLite (%s)\n", ours, a->second,
                    a->second / b->second, raw);
    };
    ratio("WeighingStoreWork", "RawWeighing");
    ratio("Compaction", "RawCompaction");
    ratio("GridLoad", "RawGridLoad");
    benchmark::Shutdown();
    return 0;
}
