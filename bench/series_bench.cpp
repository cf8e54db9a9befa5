// Saving a series of 100,000 weighings: the series file writer and the CSV export, each against
// a plain baseline doing the same work by the best plain practice in the same run (see
// RawSeriesCopy and RawCsvWrite). Before the runs, each baseline's output is checked against the
// program's: the same rows in the same schema, the same bytes.
#include "app/core/live_store.h"
#include "app/core/pasek.h"
#include "app/series/csv_export.h"
#include "app/series/series_file.h"
#include "bench/store_baseline.h"
#include "platform/core/user_locale.h"
#include "platform/db/field_type.h"
#include "platform/db/recordset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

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
    void storeWaitingWeighings() override {}
    void storeWaitingWhenFree() override {}
    QStringList waitingWeighings() const override { return {}; }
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

// The statements that create the three tables of a series file with their fields' rules.
std::string seriesSchema() {
    const auto table = [](const char* name, std::initializer_list<db::FieldDef> fields) {
        QStringList columns;
        for (const db::FieldDef& field : fields)
            columns << db::columnDefinition(field);
        return QStringLiteral("CREATE TABLE \"%1\" (%2);").arg(name, columns.join(u','));
    };
    using db::dbDate, db::dbDouble, db::dbLong, db::dbMemo, db::dbText;
    return (table("Pomiary", {{"Lp", dbLong},
                              {"data", dbDate},
                              {"Godzina", dbDate},
                              {"Timer", dbLong},
                              {"Masa", dbDouble},
                              {"Jm", dbText, 3},
                              {"LpTekst", dbText, 50},
                              {"Nr_wagi", dbText, 2},
                              {"status", dbText, 2},
                              {"Opis", dbText, 50}}) +
            table("Temp", {{"Lp1", dbLong},
                           {"data1", dbDate},
                           {"Godzina1", dbDate},
                           {"Timer1", dbLong},
                           {"Masa1", dbDouble},
                           {"Jm1", dbText, 3},
                           {"Opis1", dbText, 50},
                           {"Lp2", dbLong},
                           {"data2", dbDate},
                           {"Godzina2", dbDate},
                           {"Timer2", dbLong},
                           {"Masa2", dbDouble},
                           {"Jm2", dbText, 3},
                           {"Opis2", dbText, 50}}) +
            table("Raport", {{"Raport", dbMemo}}))
        .toStdString();
}

// Syncs a file or folder to disk.
void syncPath(const char* path, int flags) {
    const int fd = ::open(path, flags);
    ::fsync(fd);
    ::close(fd);
}

// Moves a finished file onto its name and makes the move outlive a crash.
void moveIntoPlace(const std::string& built, const std::string& target, const QString& folder) {
    syncPath(built.c_str(), O_RDONLY);
    std::rename(built.c_str(), target.c_str());
    syncPath(folder.toUtf8().constData(), O_RDONLY | O_DIRECTORY);
}

// The best plain SQLite practice for the writer's work, with the program's page cache (8 MB):
// the file built under a name of its own at synchronous FULL with the three tables and their
// fields' rules, the first report and every row (status "0", no balance number, an empty
// description as one blank) copied by one prepared select and one prepared insert binding the
// values as stored, all in one transaction, then synced and renamed onto the chosen name; then
// the new series: the live tables emptied. No events, no progress, no grid.
void rawSeriesCopy(const QString& dane, const QString& name) {
    const std::string target = name.toStdString();
    const std::string built = target + ".build";
    static const std::string schema = seriesSchema();
    sqlite3* source = nullptr;
    sqlite3* copy = nullptr;
    sqlite3_open(dane.toUtf8().constData(), &source);
    sqlite3_open(built.c_str(), &copy);
    sqlite3_exec(source, "PRAGMA cache_size = 2048", nullptr, nullptr, nullptr);
    sqlite3_exec(copy,
                 "PRAGMA cache_size = 2048; PRAGMA synchronous = FULL; PRAGMA application_id = "
                 "1347241026; BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(copy, schema.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* report = nullptr;
    sqlite3_prepare_v2(source, "SELECT Raport FROM raport LIMIT 1", -1, &report, nullptr);
    if (sqlite3_step(report) == SQLITE_ROW) {
        sqlite3_stmt* add = nullptr;
        sqlite3_prepare_v2(copy, "INSERT INTO Raport VALUES (?)", -1, &add, nullptr);
        sqlite3_bind_value(add, 1, sqlite3_column_value(report, 0));
        sqlite3_step(add);
        sqlite3_finalize(add);
    }
    sqlite3_finalize(report);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(source,
                       "SELECT Lp, data, Godzina, Timer, Masa, Jm, LpTekst, CASE WHEN Opis = '' "
                       "THEN ' ' ELSE Opis END FROM pomiary",
                       -1, &select, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(copy, "INSERT INTO Pomiary VALUES (?, ?, ?, ?, ?, ?, ?, NULL, '0', ?)", -1,
                       &insert, nullptr);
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
    moveIntoPlace(built, target, QFileInfo(name).absolutePath());
    sqlite3_exec(source, "DELETE FROM pomiary; DELETE FROM raport; DELETE FROM temp", nullptr,
                 nullptr, nullptr);
    sqlite3_close(source);
}

void RawSeriesCopy(benchmark::State& run) {
    FilledFolder folder;
    const QString target = folder.dir.filePath(QStringLiteral("raw.ser"));
    for (auto _ : run) {
        rawSeriesCopy(folder.dane, target);
        run.PauseTiming();
        QFile::remove(target);
        bench::fillWithWeighings(folder.dane);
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

// The date of a day count from 30 December 1899 (days from the civil epoch, by eras of 400
// years), written as yyyy-MM-dd.
int writeDate(char* out, long long days) {
    const long long z = days - 25569 + 719468; // 1970-01-01 is day 25569
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const long long year = yearOfEra + era * 400 + (month <= 2);
    return std::sprintf(out, "%lld-%02d-%02d", year, month, day);
}

// A stored date and time as the export writes it by the formats "yyyy-MM-dd" and "HH:mm:ss":
// the date alone at midnight, the time alone on day zero.
int writeDateTime(char* out, double stamp) {
    const double whole = std::trunc(stamp);
    long long days = static_cast<long long>(whole);
    long long ms = std::llround(std::fabs(stamp - whole) * 86400000.0);
    if (ms >= 86400000) {
        ms -= 86400000;
        days += stamp < 0 ? -1 : 1;
    }
    const long long seconds = ms / 1000;
    int length = 0;
    if (days != 0)
        length += writeDate(out, days);
    if (days != 0 && ms != 0)
        out[length++] = ' ';
    if (days == 0 || ms != 0)
        length += std::sprintf(out + length, "%02lld:%02lld:%02lld", seconds / 3600,
                               seconds / 60 % 60, seconds % 60);
    return length;
}

// The best plain practice for the export's work, writing the same bytes: one prepared select,
// each row's fields formatted by snprintf into a buffered file (whole numbers as digits, masses
// with 15 significant digits and the locale's point, the two dates formatted from their stored
// numbers by arithmetic, nulls empty), the header first, all built under a name of its own and
// then synced and renamed onto the chosen name. The texts are ASCII, so their code-page
// conversion is a copy.
void rawCsvWrite(const QString& dane, const QString& name) {
    const std::string target = name.toStdString();
    const std::string built = target + ".build";
    sqlite3* source = nullptr;
    sqlite3_open(dane.toUtf8().constData(), &source);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(source, "SELECT * FROM pomiary", -1, &select, nullptr);
    std::FILE* out = std::fopen(built.c_str(), "wb");
    std::fputs("Lp;data;Godzina;Timer;Masa;Jm;LpTekst;Nr_wagi;status;Opis\r\n", out);
    char line[512];
    while (sqlite3_step(select) == SQLITE_ROW) {
        const auto text = [&](int column) {
            const auto* value = sqlite3_column_text(select, column);
            return value != nullptr ? reinterpret_cast<const char*>(value) : "";
        };
        int length = std::sprintf(line, "%d;", sqlite3_column_int(select, 0));
        length += writeDateTime(line + length, sqlite3_column_double(select, 1));
        line[length++] = ';';
        length += writeDateTime(line + length, sqlite3_column_double(select, 2));
        length += std::snprintf(line + length, sizeof line - length, ";%d;%.15G;%s;%s;%s;%s;%s\r\n",
                                sqlite3_column_int(select, 3), sqlite3_column_double(select, 4),
                                text(5), text(6), text(7), text(8), text(9));
        std::fwrite(line, 1, static_cast<std::size_t>(length), out);
    }
    std::fflush(out);
    std::fclose(out);
    sqlite3_finalize(select);
    sqlite3_close(source);
    moveIntoPlace(built, target, QFileInfo(name).absolutePath());
}

void RawCsvWrite(benchmark::State& run) {
    FilledFolder folder;
    const QString target = folder.dir.filePath(QStringLiteral("raw.csv"));
    for (auto _ : run) {
        rawCsvWrite(folder.dane, target);
        run.PauseTiming();
        QFile::remove(target);
        run.ResumeTiming();
    }
}

// The user's formats and locale every export of the run writes by, in a configuration folder
// of the run's own.
void useExportFormats(const QTemporaryDir& config) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    win32::SetLocaleInfoA(0, win32::LOCALE_SSHORTDATE, "yyyy-MM-dd");
    rt::setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Tells whether each baseline gives what the program gives: the same rows in the same schema,
// the same bytes.
void compareWithBaselines() {
    FilledStore filled;
    const QDir folder(filled.folder.dir.path());
    EksportCSV(filled.state, filled.controls.Adodc1, folder.filePath(QStringLiteral("ours.csv")));
    rawCsvWrite(filled.folder.dane, folder.filePath(QStringLiteral("raw.csv")));
    const auto bytes = [&](const char* name) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    std::printf("RawCsvWrite writes the export's bytes: %s\n",
                bytes("ours.csv") == bytes("raw.csv") ? "yes" : "NO");

    rawSeriesCopy(filled.folder.dane, folder.filePath(QStringLiteral("raw.ser")));
    filled.refill();
    if (ZapiszSerie(filled.context, folder.filePath(QStringLiteral("ours.ser"))) !=
        SeriesWrite::Completed)
        std::printf("the series file write did not complete\n");
    const auto dump = [&](const char* name) {
        sqlite3* file = nullptr;
        sqlite3_open(folder.filePath(QString::fromLatin1(name)).toUtf8().constData(), &file);
        std::string all;
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(file,
                           "SELECT sql FROM sqlite_schema UNION ALL SELECT quote(Raport) FROM "
                           "Raport UNION ALL SELECT quote(Lp) || quote(data) || quote(Godzina) "
                           "|| quote(Timer) || quote(Masa) || quote(Jm) || quote(LpTekst) || "
                           "quote(Nr_wagi) || quote(status) || quote(Opis) FROM Pomiary",
                           -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW)
            all += reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        sqlite3_finalize(rows);
        sqlite3_close(file);
        return all;
    };
    std::printf("RawSeriesCopy writes the writer's schema and rows: %s\n",
                dump("ours.ser") == dump("raw.ser") ? "yes" : "NO");
}

BENCHMARK(SeriesFileWrite)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(RawSeriesCopy)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(CsvExport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(RawCsvWrite)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    const QTemporaryDir config;
    return bench::runWithRatios(
        argc, argv, {{"SeriesFileWrite", "RawSeriesCopy"}, {"CsvExport", "RawCsvWrite"}}, [&] {
            useExportFormats(config);
            compareWithBaselines();
        });
}
