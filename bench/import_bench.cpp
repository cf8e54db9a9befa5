// The import after continuous transmission: 10,000 buffered frames written into table pomiary,
// empty or holding 100,000 weighings, with the progress window, the statistics and the grid's
// data control following. The baseline (RawBulkInsert) is plain code reading the same buffers
// and inserting the same rows into the same table with one prepared statement in one
// transaction, in the same run. On a busy machine, instruction counts compare the two
// repeatably: valgrind --tool=callgrind with
// --toggle-collect='ContinuousTransmission::DodajPomiary()' for the import and
// --toggle-collect='(anonymous namespace)::insertFrames*' for the baseline.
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

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int kFrames = 10000;
// The balance's rate in continuous transmission: frames share their receive time.
constexpr int kFramesPerSecond = 10;

struct Buffers {
    QString frames;
    QString dates;
    QString times;
    double seriesStart;
};

// The three buffers of continuous transmission holding frames received from `start` on, as the
// balance lays them out by position, with their receive dates and times as the texts of the
// short date format the start-up sets and of the time format.
Buffers bufferedInput(const QDateTime& start) {
    win32::SetLocaleInfoA(win32::LOCALE_USER_DEFAULT, win32::LOCALE_SSHORTDATE, "yyyy-MM-dd");
    Buffers buffers{{}, {}, {}, rt::ToTimeStamp(start)};
    for (int i = 0; i < kFrames; ++i) {
        buffers.frames += QStringLiteral("   ") +
                          QString::number(100.0 + (i % 97) * 0.001, 'f', 4).rightJustified(15) +
                          QStringLiteral("   g\r\n");
        buffers.dates += rt::ShortDateText(start.date()) + QStringLiteral("\r\n");
        buffers.times +=
            rt::TimeText(start.time().addSecs(i / kFramesPerSecond)) + QStringLiteral("\r\n");
    }
    return buffers;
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
    const Buffers buffers = bufferedInput(f.clock);
    f.state.CzasStartu = buffers.seriesStart;
    for (auto _ : run) {
        f.state.BuforRamek = buffers.frames;
        f.state.BuforDat = buffers.dates;
        f.state.BuforCzasow = buffers.times;
        transmission.DodajPomiary();
        run.PauseTiming();
        if (f.data.Adodc1.recordset()->RecordCount() != before + kFrames)
            run.SkipWithError("the import did not write every frame");
        dropRowsAfter(dane, before);
        f.data.Adodc1.Refresh();
        run.ResumeTiming();
    }
}

// A line of a buffer cut at CR LF, from `from` on; `from` moves past its CR LF.
QStringView nextLine(QStringView buffer, qsizetype& from) {
    const qsizetype end = buffer.indexOf(u"\r\n", from);
    const QStringView line = buffer.sliced(from, (end < 0 ? buffer.size() : end) - from);
    from = end < 0 ? buffer.size() : end + 2;
    return line;
}

int digits(QStringView text, qsizetype at, qsizetype count) {
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i)
        value = value * 10 + text[i].digitValue();
    return value;
}

// Plain code doing the import's work on the same three buffers: cutting them at CR LF, skipping
// the balance's acknowledgements and error replies, reading the sign from column 1, the mass
// from columns 4 to 18 of the frame without "SI" and "?" and the unit from its last four
// columns; reading the date text ("yyyy-MM-dd") and the time text ("hh:mm:ss") into time stamps
// and the seconds since the series start; and inserting every row with one prepared statement
// in one transaction, numbered after the `before` rows already there. Gives the last number.
// Kept out of line, so that an instruction count can take it alone.
[[gnu::noinline]] int insertFrames(sqlite3* db, sqlite3_stmt* insert, const Buffers& buffers, int before) {
    const qint64 dayZero = QDate(1899, 12, 30).toJulianDay();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    qsizetype f = 0, d = 0, t = 0;
    int lp = before;
    for (int i = 0; f < buffers.frames.size(); ++i) {
        const QStringView frame = nextLine(buffers.frames, f);
        const QStringView date = nextLine(buffers.dates, d);
        const QStringView time = nextLine(buffers.times, t);
        if (frame.contains(u"C0") || frame.contains(u"C1") || frame.contains(u"S0") ||
            frame.contains(u"S1"))
            continue;
        QString cleaned = frame.toString();
        cleaned.remove(QStringLiteral("SI")).remove(u'?');
        const QByteArray field = cleaned.mid(3, 15).toLatin1();
        double mass = std::strtod(field.constData(), nullptr);
        if (frame.startsWith(u'-'))
            mass = -mass;
        const QByteArray unit = cleaned.right(4).trimmed().toUtf8();
        if (cleaned.isEmpty() || unit == "ES" || cleaned.contains(QStringLiteral("ES")))
            continue;
        const double day = static_cast<double>(
            QDate(digits(date, 0, 4), digits(date, 5, 2), digits(date, 8, 2)).toJulianDay() -
            dayZero);
        const double timeOfDay =
            (digits(time, 0, 2) * 3600 + digits(time, 3, 2) * 60 + digits(time, 6, 2)) / 86400.0;
        const std::string lpTekst = std::to_string(i + 1);
        sqlite3_bind_int(insert, 1, ++lp);
        sqlite3_bind_double(insert, 2, day);
        sqlite3_bind_double(insert, 3, timeOfDay);
        sqlite3_bind_double(insert, 4, mass);
        sqlite3_bind_text(insert, 5, unit.constData(), static_cast<int>(unit.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 6, lpTekst.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(
            insert, 7,
            std::max(0, static_cast<int>(
                            std::floor((day + timeOfDay - buffers.seriesStart) * 86400.0 + 0.5))));
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return lp;
}

// The baseline: insertFrames into table pomiary of a copy of the same built store (its schema
// and index).
void RawBulkInsert(benchmark::State& run) {
    const int before = static_cast<int>(run.range(0));
    bench::FilledFolder folder;
    if (before == 0)
        dropRowsAfter(folder.dane, 0);
    const Buffers buffers = bufferedInput(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
    sqlite3* db = nullptr;
    sqlite3_open(folder.dane.toUtf8().constData(), &db);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO pomiary (Lp, data, Godzina, Masa, Jm, LpTekst, Nr_wagi, "
                       "Timer) VALUES (?, ?, ?, ?, ?, ?, '1', ?)",
                       -1, &insert, nullptr);
    for (auto _ : run) {
        const int lp = insertFrames(db, insert, buffers, before);
        run.PauseTiming();
        if (lp != before + kFrames)
            run.SkipWithError("the baseline did not write every frame");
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
