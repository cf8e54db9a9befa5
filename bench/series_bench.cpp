// Saving a series of 100,000 weighings: the series file writer and the CSV export, each against
// a plain baseline doing the same copy in the same run (see RawSeriesCopy and RawCsvWrite).
#include "app/core/live_store.h"
#include "app/core/pasek.h"
#include "app/series/csv_export.h"
#include "app/series/series_file.h"
#include "bench/store_baseline.h"
#include "platform/db/recordset.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

using bench::FilledFolder;

class NoStatistics : public SeriesStatistics {
public:
    void ObliczStatystyki() override {}
    void WyczyscStatystyki() override {}
};

class NoWindow : public LiveStoreWindow, public SeriesWindow {
public:
    void BindGrid(db::DataControl&) override {}
    void RecordsetToSeria(db::Recordset*) override {}
    void RepaintWindow() override {}
    void emptyChartReport() override {}
    void RaportDoWykresu() override {}
};

// The main window's data controls on a live store of 100,000 weighings.
struct FilledStore {
    FilledStore() {
        state.ProgramFolder = folder.dir.path();
        state.PlikJezykowy = QStringLiteral("Bench.lag");
        QDir(folder.dir.path()).mkpath(QStringLiteral("Language"));
        // No viewer is started after an export.
        state.FastExportEnabled = true;
        const QString live = Module1::LiveConnectionText(folder.dir.path());
        controls.Adodc1.setRecordSource(QStringLiteral("select * from pomiary;"));
        controls.Adodc2.setRecordSource(QStringLiteral("select lptekst, masa from pomiary;"));
        controls.Adodc3.setRecordSource(QStringLiteral("select lptekst, masa from pomiary;"));
        for (db::DataControl* control : {&controls.Adodc1, &controls.Adodc2, &controls.Adodc3}) {
            control->setConnectionString(live);
            control->Refresh();
        }
    }
    // Fills the store again after a completed write emptied it.
    void refill() {
        bench::fillWithWeighings(folder.dane);
        controls.Adodc1.Refresh();
    }

    FilledFolder folder;
    ProgramState state;
    DataControls controls;
    NoStatistics statistics;
    NoWindow window;
    LiveStore store{state, controls, statistics, window, folder.dir.path()};
    ui::FormRef<Pasek> pasek{[this] { return std::make_unique<Pasek>(state); }};
    SeriesContext context{store, pasek, window};
};

void SeriesFileWrite(benchmark::State& run) {
    FilledStore filled;
    int file = 0;
    for (auto _ : run) {
        const QString name = filled.folder.dir.filePath(QStringLiteral("seria%1.ser").arg(++file));
        if (ZapiszSerie(filled.context, name) != SeriesWrite::Completed)
            run.SkipWithError("the write did not complete");
        run.PauseTiming();
        QFile::remove(name);
        filled.refill();
        run.ResumeTiming();
    }
}

// Plain SQLite copying the same rows into a new file of the same table: one prepared select on
// the source, one prepared insert of the ten fields per row, all inside one transaction; no
// events, no progress, no conversion of the values.
void RawSeriesCopy(benchmark::State& run) {
    FilledFolder folder;
    const QByteArray target = folder.dir.filePath(QStringLiteral("raw.ser")).toUtf8();
    for (auto _ : run) {
        sqlite3* source = nullptr;
        sqlite3* copy = nullptr;
        sqlite3_open(folder.dane.toUtf8().constData(), &source);
        sqlite3_open(target.constData(), &copy);
        sqlite3_exec(copy,
                     "CREATE TABLE Pomiary (Lp INTEGER, data DATETIME, Godzina DATETIME, Timer "
                     "INTEGER, Masa DOUBLE, Jm VARCHAR(3), LpTekst VARCHAR(50), Nr_wagi "
                     "VARCHAR(2), status VARCHAR(2), Opis VARCHAR(50)); BEGIN",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(source,
                           "SELECT Lp, data, Godzina, Timer, Masa, Jm, LpTekst, Opis FROM pomiary",
                           -1, &select, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(copy, "INSERT INTO Pomiary VALUES (?, ?, ?, ?, ?, ?, ?, NULL, '0', ?)",
                           -1, &insert, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int column = 0; column < 8; ++column)
                sqlite3_bind_value(insert, column + 1, sqlite3_column_value(select, column));
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_finalize(select);
        sqlite3_exec(copy, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(copy);
        sqlite3_close(source);
        run.PauseTiming();
        std::remove(target.constData());
        run.ResumeTiming();
    }
}

void CsvExport(benchmark::State& run) {
    FilledStore filled;
    const QString name = filled.folder.dir.filePath(QStringLiteral("eksport.csv"));
    for (auto _ : run) {
        EksportCSV(filled.state, filled.controls.Adodc1, name);
        run.PauseTiming();
        QFile::remove(name);
        run.ResumeTiming();
    }
}

// Plain SQLite and stdio writing the same lines: one prepared select, each row's ten fields
// formatted by snprintf (numbers with a point, the two dates as their stored numbers) and
// written to a buffered file; no locale, no date formatting, no code-page conversion.
void RawCsvWrite(benchmark::State& run) {
    FilledFolder folder;
    const QByteArray target = folder.dir.filePath(QStringLiteral("raw.csv")).toUtf8();
    for (auto _ : run) {
        sqlite3* source = nullptr;
        sqlite3_open(folder.dane.toUtf8().constData(), &source);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(source, "SELECT * FROM pomiary", -1, &select, nullptr);
        std::FILE* out = std::fopen(target.constData(), "ab");
        std::fputs("Lp;data;Godzina;Timer;Masa;Jm;LpTekst;Nr_wagi;status;Opis\r\n", out);
        char line[512];
        while (sqlite3_step(select) == SQLITE_ROW) {
            const auto text = [&](int column) {
                const auto* value = sqlite3_column_text(select, column);
                return value != nullptr ? reinterpret_cast<const char*>(value) : "";
            };
            const int length = std::snprintf(
                line, sizeof line, "%d;%.15g;%.15g;%d;%.15g;%s;%s;%s;%s;%s\r\n",
                sqlite3_column_int(select, 0), sqlite3_column_double(select, 1),
                sqlite3_column_double(select, 2), sqlite3_column_int(select, 3),
                sqlite3_column_double(select, 4), text(5), text(6), text(7), text(8), text(9));
            std::fwrite(line, 1, static_cast<std::size_t>(length), out);
        }
        std::fclose(out);
        sqlite3_finalize(select);
        sqlite3_close(source);
        run.PauseTiming();
        std::remove(target.constData());
        run.ResumeTiming();
    }
}

BENCHMARK(SeriesFileWrite)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(RawSeriesCopy)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(CsvExport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(RawCsvWrite)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv, {{"SeriesFileWrite", "RawSeriesCopy"}, {"CsvExport", "RawCsvWrite"}});
}
