// The live store at 100,000 weighings: one accepted weighing's store work (append the row
// through the grid's recordset, re-read it, compute the statistics) and the compaction of the
// file, each against raw SQLite doing the same writes and aggregate in the same run; and the
// first load of the grid's rows, at 100,000 and at 1,000,000 rows, against raw SQLite reading
// them.
#include "app/acquisition/statistics.h"
#include "app/core/compaction.h"
#include "app/core/live_store.h"
#include "bench/store_baseline.h"
#include "platform/core/timestamp.h"
#include "platform/db/data_control.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"

#include <QDateTime>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using bench::FilledFolder;
using bench::kRows;
using bench::RawWeighing;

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

void WeighingStoreWork(benchmark::State& run) {
    FilledFolder folder;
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

void Compaction(benchmark::State& run) {
    FilledFolder folder;
    ProgramState state;
    for (auto _ : run) {
        Module1::KompaktujBaze(state, folder.dir.path(), folder.dane);
        if (!state.BazaSkompaktowana)
            run.SkipWithError("compaction failed");
    }
}

void RawCompaction(benchmark::State& run) {
    FilledFolder folder;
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

// What the grid waits for when a series is opened: the data control's first Refresh.
void GridLoad(benchmark::State& run) {
    FilledFolder folder(static_cast<int>(run.range(0)));
    const QString live = Module1::LiveConnectionText(folder.dir.path());
    for (auto _ : run) {
        db::DataControl adodc;
        adodc.setConnectionString(live);
        adodc.setRecordSource(QStringLiteral("select * from pomiary;"));
        adodc.Refresh();
        benchmark::DoNotOptimize(adodc.recordset()->RecordCount());
    }
}

// Two baselines for the grid's first load. RawGridLoad reads every value of every row, as a grid
// holding a copy of the table must. RawRowidLoad does what the grid's recordset does at open,
// which reads values only when a row is shown: the rowids in order into one array.
void RawGridLoad(benchmark::State& run) {
    FilledFolder folder(static_cast<int>(run.range(0)));
    for (auto _ : run) {
        benchmark::DoNotOptimize(bench::rawReadAll(folder.dane, "pomiary"));
    }
}

void RawRowidLoad(benchmark::State& run) {
    FilledFolder folder(static_cast<int>(run.range(0)));
    for (auto _ : run) {
        sqlite3* db = nullptr;
        sqlite3_open(folder.dane.toUtf8().constData(), &db);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT rowid FROM pomiary ORDER BY rowid", -1, &select, nullptr);
        std::vector<long long> rowids;
        while (sqlite3_step(select) == SQLITE_ROW)
            rowids.push_back(sqlite3_column_int64(select, 0));
        sqlite3_finalize(select);
        sqlite3_close(db);
        benchmark::DoNotOptimize(rowids.data());
    }
}

// The chart's rows in last-weighings mode after one more weighing, at 1,000 and at 1,000,000
// rows in the table: the chart's data control reads its query again (it cannot be updated in
// place). The cost must not grow with the table; the ratio of the two is printed.
void ChartLastRows(benchmark::State& run) {
    QTemporaryDir dir;
    const QString dane = dir.filePath(QStringLiteral("dane.mdb"));
    QFile::copy(QStringLiteral(POMIAR_STORE_TEMPLATE), dane);
    bench::fillWithWeighings(dane, static_cast<int>(run.range(0)));
    const QString live = Module1::LiveConnectionText(dir.path());
    db::DataControl rows;
    rows.setConnectionString(live);
    rows.setRecordSource(QStringLiteral("select * from pomiary;"));
    rows.Refresh();
    db::DataControl chart;
    chart.setConnectionString(live);
    chart.setRecordSource(
        QStringLiteral("select top 100 lptekst, masa from pomiary order by godzina desc"));
    chart.Refresh();
    double stamp = 47000;
    for (auto _ : run) {
        run.PauseTiming();
        rows.recordset()->AddNew();
        rows.recordset()->setField(QStringLiteral("Godzina"), rt::FromTimeStamp(stamp += 0.0001));
        rows.recordset()->setField(QStringLiteral("Masa"), 100.5);
        rows.recordset()->Update();
        run.ResumeTiming();
        chart.recordset()->Requery();
        benchmark::DoNotOptimize(chart.recordset()->RecordCount());
    }
}

BENCHMARK(ChartLastRows)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(WeighingStoreWork)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(RawWeighing)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Compaction)->Unit(benchmark::kMillisecond);
BENCHMARK(RawCompaction)->Unit(benchmark::kMillisecond);
BENCHMARK(GridLoad)->Arg(kRows)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(RawGridLoad)->Arg(kRows)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(RawRowidLoad)->Arg(kRows)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"WeighingStoreWork", "RawWeighing"},
                                 {"Compaction", "RawCompaction"},
                                 {"GridLoad/100000", "RawGridLoad/100000"},
                                 {"GridLoad/100000", "RawRowidLoad/100000"},
                                 {"GridLoad/1000000", "RawGridLoad/1000000"},
                                 {"GridLoad/1000000", "RawRowidLoad/1000000"},
                                 {"ChartLastRows/1000000", "ChartLastRows/1000"}});
}
