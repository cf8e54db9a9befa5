// The import after continuous transmission: 10,000 buffered frames written into table pomiary,
// empty or holding 100,000 weighings, with the progress window, the statistics and the grid's
// data control following. The baseline is raw SQLite inserting the same 10,000 rows with one
// prepared statement in one transaction, on the same table in the same run.
#include "app/acquisition/continuous_transmission.h"
#include "app/acquisition/link_commands.h"
#include "app/core/pasek.h"
#include "bench/store_baseline.h"
#include "platform/core/timestamp.h"
#include "platform/core/user_locale.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/app/acquisition/acquisition_fixture.h"


#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kFrames = 10000;
// The balance's rate in continuous transmission: frames share their receive time.
constexpr int kFramesPerSecond = 10;

// Frames of continuous transmission as the balance lays them out by position.
QString bufferedFrames() {
    QString frames;
    for (int i = 0; i < kFrames; ++i)
        frames += QStringLiteral("   ") +
                  QString::number(100.0 + (i % 97) * 0.001, 'f', 4).rightJustified(15) +
                  QStringLiteral("   g\r\n");
    return frames;
}

// Empties the table down to the weighings it held before the run.
void dropRowsAfter(const QString& dane, int rows) {
    db::DatabaseFile::open(dane)->exec(
        QStringLiteral("DELETE FROM pomiary WHERE Lp > %1").arg(rows));
}

void Import(benchmark::State& run) {
    const int before = static_cast<int>(run.range(0));
    test::AcquisitionFixture f;
    // A box would wait for a person: any box fails the run instead.
    ui::ScopedScriptedDialogs dialogs;
    // The receive dates are texts of the short date format the start-up sets.
    win32::SetLocaleInfoA(win32::LOCALE_USER_DEFAULT, win32::LOCALE_SSHORTDATE, "yyyy-MM-dd");
    const QString dane = f.folder.filePath(QStringLiteral("dane.mdb"));
    if (before > 0) {
        bench::fillWithWeighings(dane);
        f.data.Adodc1.Refresh();
    }
    CommControl* noLink = nullptr;
    LinkCommands link(f.state, noLink, f.form.linkControls(), f.window);
    ui::FormRef<Pasek> pasek([&f] { return std::make_unique<Pasek>(f.state); });
    bool lastStable = false;
    ContinuousTransmission transmission(f.state, f.data, f.statistics, pasek, link, lastStable,
                                        f.form.transmissionControls(), f.window);
    const QString frames = bufferedFrames();
    QString dates;
    QString times;
    for (int i = 0; i < kFrames; ++i) {
        dates += rt::ShortDateText(f.clock.date()) + QStringLiteral("\r\n");
        times += rt::TimeText(f.clock.time().addSecs(i / kFramesPerSecond)) + QStringLiteral("\r\n");
    }
    f.state.CzasStartu = rt::ToTimeStamp(f.clock);
    for (auto _ : run) {
        f.state.BuforRamek = frames;
        f.state.BuforDat = dates;
        f.state.BuforCzasow = times;
        transmission.DodajPomiary();
        run.PauseTiming();
        if (f.data.Adodc1.recordset()->RecordCount() != before + kFrames)
            run.SkipWithError("the import did not write every frame");
        dropRowsAfter(dane, before);
        f.data.Adodc1.Refresh();
        run.ResumeTiming();
    }
}

void RawBulkInsert(benchmark::State& run) {
    const int before = static_cast<int>(run.range(0));
    bench::FilledFolder folder;
    if (before == 0)
        dropRowsAfter(folder.dane, 0);
    sqlite3* db = nullptr;
    sqlite3_open(folder.dane.toUtf8().constData(), &db);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO pomiary (Lp, data, Godzina, Masa, Jm, LpTekst, Nr_wagi, "
                       "Timer) VALUES (?, ?, ?, ?, 'g', ?, '1', ?)",
                       -1, &insert, nullptr);
    const double day = rt::ToTimeStamp(QDateTime(QDate(2026, 3, 14), QTime(0, 0)));
    for (auto _ : run) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < kFrames; ++i) {
            sqlite3_bind_int(insert, 1, before + i + 1);
            sqlite3_bind_double(insert, 2, day);
            sqlite3_bind_double(insert, 3, (36000 + i / kFramesPerSecond) / 86400.0);
            sqlite3_bind_double(insert, 4, 100.0 + (i % 97) * 0.001);
            const std::string lpTekst = std::to_string(i + 1);
            sqlite3_bind_text(insert, 5, lpTekst.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 6, i / kFramesPerSecond);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        run.PauseTiming();
        sqlite3_exec(db, ("DELETE FROM pomiary WHERE Lp > " + std::to_string(before)).c_str(),
                     nullptr, nullptr, nullptr);
        run.ResumeTiming();
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

BENCHMARK(Import)->Arg(0)->Arg(bench::kRows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RawBulkInsert)->Arg(0)->Arg(bench::kRows)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv,
        {{"Import/0/iterations:5", "RawBulkInsert/0/iterations:5"},
         {"Import/100000/iterations:5", "RawBulkInsert/100000/iterations:5"}});
}
