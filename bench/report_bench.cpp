// The printed weighing report at 100,000 lines: reading table temp into the report, laying out
// its pages and rendering every page to a PDF file, against raw SQLite reading the same rows in
// the same run; and the print command's copy of the measurements into temp (every row a write
// of its own, as the command stores them), against raw SQLite making the same writes.
#include "app/core/live_store.h"
#include "app/core/program_state.h"
#include "app/series/data_environment.h"
#include "app/series/print_command.h"
#include "bench/store_baseline.h"
#include "platform/db/data_control.h"
#include "platform/db/database_file.h"
#include "platform/ui/check_box.h"
#include "platform/ui/printer.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kReportLines = 100000;
// The copy writes every row on its own; a smaller series keeps the run short.
constexpr int kCopiedMeasurements = 1000;

struct Folder {
    Folder() { QFile::copy(QStringLiteral(POMIAR_STORE_TEMPLATE), dane); }
    QTemporaryDir dir;
    QString dane = dir.filePath(QStringLiteral("dane.mdb"));
};

// Fills a table of the file with rows 1 ... count by one statement.
void fill(const QString& dane, const QString& insert, int count) {
    db::DatabaseFile::open(dane)->exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "%1) %2")
            .arg(count)
            .arg(insert));
}

void fillTemp(const QString& dane) {
    fill(dane,
         QStringLiteral("INSERT INTO temp SELECT i, 46000.0, 46000.0 + i / 86400.0, i, "
                        "100.0 + (i % 97) * 0.001, 'g', ' ', i + %1, 46000.0, "
                        "46000.0 + (i + %1) / 86400.0, i + %1, 100.5, 'g', ' ' FROM n")
             .arg(kReportLines),
         kReportLines);
}

void ReportToPdf(benchmark::State& run) {
    Folder folder;
    fillTemp(folder.dane);
    ui::ScopedPdfPrinters printers(folder.dir.path());
    DataEnvironment1 environment;
    environment.Open(Module1::LiveConnectionText(folder.dir.path()));
    for (auto _ : run) {
        environment.rsCommand2.Open(QStringLiteral("select * from temp"), environment.Connection1);
        Raport1 raport(environment);
        raport.PrintReport();
        environment.rsCommand2.Close();
    }
    if (QFile(printers->jobs().back()).size() == 0)
        run.SkipWithError("no PDF written");
}

// Raw SQLite stepping through every row of temp and touching every value.
void RawTempRead(benchmark::State& run) {
    Folder folder;
    fillTemp(folder.dane);
    for (auto _ : run) {
        benchmark::DoNotOptimize(bench::rawReadAll(folder.dane, "temp"));
    }
}

class NoLabels : public StatisticsLabels {
public:
    QString caption(StatisticsLabel) const override { return {}; }
    void setCaption(StatisticsLabel, const QString&) override {}
};

void PrintCommandCopy(benchmark::State& run) {
    Folder folder;
    fill(folder.dane,
         QStringLiteral("INSERT INTO pomiary (Lp, data, Godzina, Timer, Masa, Jm, Opis) SELECT i, "
                        "46000.0, 46000.0 + i / 86400.0, i, 100.0 + (i % 97) * 0.001, 'g', ' ' "
                        "FROM n"),
         kCopiedMeasurements);
    ProgramState state;
    state.MasaFormat = QStringLiteral("#0.0000");
    ui::CheckBox check1;
    check1.setValue(1);
    NoLabels labels;
    db::DataControl adodc1;
    adodc1.setConnectionString(Module1::LiveConnectionText(folder.dir.path()));
    QWidget toolbar;
    ui::FormRef<Pasek> pasek{[&state] { return std::make_unique<Pasek>(state); }};
    DataEnvironment1 environment;
    report::ReportRef<Raport1> raport{[&] { return std::make_unique<Raport1>(environment); }};
    PrintCommand command({state, check1, labels, adodc1, toolbar, pasek, environment, raport});
    for (auto _ : run)
        command.mnudrukuj_Click();
}

// Raw SQLite making the copy's writes: the emptying of temp, one insert per line and one update
// per right half, each committed on its own, as the command's recordset stores them.
void RawCopy(benchmark::State& run) {
    Folder folder;
    fill(folder.dane,
         QStringLiteral("INSERT INTO pomiary (Lp, data, Godzina, Timer, Masa, Jm, Opis) SELECT i, "
                        "46000.0, 46000.0 + i / 86400.0, i, 100.0 + (i % 97) * 0.001, 'g', ' ' "
                        "FROM n"),
         kCopiedMeasurements);
    sqlite3* db = nullptr;
    sqlite3_open(folder.dane.toUtf8().constData(), &db);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO temp (Lp1, data1, Godzina1, Timer1, Masa1, Jm1, Opis1) "
                       "SELECT Lp, data, Godzina, Timer, Masa, Jm, Opis FROM pomiary "
                       "WHERE rowid = ?",
                       -1, &insert, nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db,
                       "UPDATE temp SET (Lp2, data2, Godzina2, Timer2, Masa2, Jm2, Opis2) = "
                       "(SELECT Lp, data, Godzina, Timer, Masa, Jm, Opis FROM pomiary "
                       "WHERE rowid = ?) WHERE rowid = ?",
                       -1, &update, nullptr);
    const int rows = (kCopiedMeasurements + 1) / 2;
    for (auto _ : run) {
        sqlite3_exec(db, "DELETE FROM temp", nullptr, nullptr, nullptr);
        std::vector<long long> lines;
        for (int r = 1; r <= rows; ++r) {
            sqlite3_bind_int(insert, 1, r);
            sqlite3_step(insert);
            sqlite3_reset(insert);
            lines.push_back(sqlite3_last_insert_rowid(db));
        }
        for (int r = 1; rows + r <= kCopiedMeasurements; ++r) {
            sqlite3_bind_int(update, 1, rows + r);
            sqlite3_bind_int64(update, 2, lines[static_cast<std::size_t>(r - 1)]);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(update);
    sqlite3_close(db);
}

BENCHMARK(ReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RawTempRead)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintCommandCopy)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(RawCopy)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv, {{"ReportToPdf", "RawTempRead"}, {"PrintCommandCopy", "RawCopy"}});
}
