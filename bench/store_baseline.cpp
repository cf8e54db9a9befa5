#include "bench/store_baseline.h"

#include "platform/core/timestamp.h"
#include "platform/db/database_file.h"

#include <QDateTime>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace bench {

void fillWithWeighings(const QString& dane, int rows) {
    auto file = db::DatabaseFile::open(dane);
    file->exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "%1) INSERT INTO pomiary (Lp, data, Godzina, Timer, Masa, Jm, LpTekst, "
                       "Nr_wagi, Opis) SELECT i, 46000.0, 46000.0 + i / 86400.0, i, "
                       "100.0 + (i % 97) * 0.001, 'g', CAST(i AS TEXT), '1', ' ' FROM n")
            .arg(rows));
}

FilledFolder::FilledFolder(int rows) {
    QFile::copy(QStringLiteral(POMIAR_STORE_TEMPLATE), dane);
    fillWithWeighings(dane, rows);
}

long long rawReadAll(const QString& file, const char* table) {
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_stmt* select = nullptr;
    const std::string sql = std::string("SELECT rowid, * FROM ") + table;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
    long long cells = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(select); ++column)
            cells += sqlite3_column_type(select, column) == SQLITE_TEXT
                         ? sqlite3_column_bytes(select, column)
                         : 1;
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return cells;
}

namespace {

// A reading as the balance sends it.
constexpr char kFrame[] = "SI ?    100.1234 g\r\n";

// The mass of a reading by plain C: its status tokens and line end removed, the number read up
// to the unit (of the last two characters, which the row's constant unit stands for).
double massOfFrame(const char* frame) {
    std::string text(frame);
    for (const std::string token : {"SI", "?", "\r\n"})
        for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token))
            text.erase(at, token.size());
    return std::strtod(text.c_str(), nullptr);
}

// The local clock as the store holds it: days since 30 December 1899 with the time of day as
// the fraction, by the C library and arithmetic.
double localStampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Days from 1 March of year 0 (the civil calendar's count), then from 30 December 1899.
    const int y = local.tm_year + 1900 - (local.tm_mon < 2 ? 1 : 0);
    const int m = local.tm_mon + 1;
    const long days = 365L * y + y / 4 - y / 100 + y / 400 +
                      (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + local.tm_mday - 1 - 693899;
    return static_cast<double>(days) +
           (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

// The best plain SQLite practice for the same work as one accepted weighing: one prepared
// insert committed on its own (autocommit: one transaction per row, as the store's promise that
// the row is on disk when it returns), the new row read back by its rowid, the statistics'
// aggregates kept incrementally in memory (count, sum, minimum, maximum, sum of squares), and
// the one pass over the masses of the series that the deviation figures need.
void weighings(benchmark::State& run, bool fromFrames) {
    FilledFolder folder;
    sqlite3* db = nullptr;
    sqlite3_open(folder.dane.toUtf8().constData(), &db);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO pomiary (Lp, data, Godzina, Timer, Nr_wagi, Masa, Jm, "
                       "LpTekst, Opis) VALUES (?, ?, ?, ?, '1', ?, 'g', ?, ' ')",
                       -1, &insert, nullptr);
    sqlite3_stmt* readBack = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM pomiary WHERE rowid = ?", -1, &readBack, nullptr);
    sqlite3_stmt* masses = nullptr;
    sqlite3_prepare_v2(db, "SELECT Masa FROM pomiary", -1, &masses, nullptr);

    std::vector<double> series;
    double sum = 0, sumSquares = 0, minimum = 0, maximum = 0;
    const auto fold = [&](double mass) {
        minimum = series.empty() ? mass : std::min(minimum, mass);
        maximum = series.empty() ? mass : std::max(maximum, mass);
        series.push_back(mass);
        sum += mass;
        sumSquares += mass * mass;
    };
    while (sqlite3_step(masses) == SQLITE_ROW)
        fold(sqlite3_column_double(masses, 0));
    sqlite3_finalize(masses);

    double stamp = rt::ToTimeStamp(QDateTime::currentDateTime());
    int lp = kRows;
    for (auto _ : run) {
        ++lp;
        double mass = 100.5;
        if (fromFrames) {
            mass = massOfFrame(kFrame);
            stamp = localStampNow();
        }
        sqlite3_bind_int(insert, 1, lp);
        sqlite3_bind_double(insert, 2, static_cast<int>(stamp));
        sqlite3_bind_double(insert, 3, stamp);
        sqlite3_bind_int(insert, 4, lp);
        sqlite3_bind_double(insert, 5, mass);
        const std::string text = std::to_string(lp);
        sqlite3_bind_text(insert, 6, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_bind_int64(readBack, 1, sqlite3_last_insert_rowid(db));
        sqlite3_step(readBack);
        benchmark::DoNotOptimize(sqlite3_column_double(readBack, 5));
        sqlite3_reset(readBack);

        fold(mass);
        const double n = static_cast<double>(series.size());
        const double mean = sum / n;
        const double deviation = std::sqrt((sumSquares - sum * mean) / (n - 1));
        double squares = 0, absolute = 0;
        for (const double each : series) {
            squares += (each - mean) * (each - mean);
            absolute += std::fabs(each - mean);
        }
        benchmark::DoNotOptimize(minimum + maximum + deviation + squares + absolute);
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(readBack);
    sqlite3_close(db);
}

} // namespace

void RawWeighing(benchmark::State& run) {
    weighings(run, false);
}

void RawFrameWeighing(benchmark::State& run) {
    weighings(run, true);
}

} // namespace bench
