// The printed weighing report at 100,000 lines: reading table temp into the report, laying out
// its pages and rendering every page to a PDF file, against plain code making the same report
// (RawTempReport) in the same run; and the print command's copy of the measurements into temp
// (every row a write of its own, as the command stores them), against raw SQLite making the same
// writes.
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
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <string>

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

// A stored day count as the report's date format "yyyy-MM-dd" shows it, by arithmetic.
std::string dateText(double stamp) {
    // Days since 30 December 1899 made days since 1 March of year 0, then the civil date.
    const long days = static_cast<long>(std::floor(stamp)) + 693899;
    const long era = days / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long mp = (5 * dayOfYear + 2) / 153;
    const long day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const long month = mp < 10 ? mp + 3 : mp - 9;
    const long year = era * 400 + yearOfEra + (month <= 2 ? 1 : 0);
    char text[64];
    std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", year, month, day);
    return text;
}

// The time of day of a stored time stamp as "hh:mm:ss" shows it, by arithmetic.
std::string timeText(double stamp) {
    const long seconds = std::lround((stamp - std::floor(stamp)) * 86400.0) % 86400;
    char text[64];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// Plain code making the same report: every row of temp read by raw SQLite, its fourteen values
// written as the detail line shows them (dates as yyyy-MM-dd and times as hh:mm:ss from the
// stored day counts by arithmetic, numbers as plain text), and the lines drawn 285 twips apart
// in 8.25-point text at the detail's columns on A4 pages of a PDF file, each page with its
// number at the foot.
void RawTempReport(benchmark::State& run) {
    Folder folder;
    fillTemp(folder.dane);
    struct Column {
        int left, width;
        Qt::Alignment alignment;
        enum { Number, Date, Time, Text } kind;
    };
    const Column columns[] = {
        {0, 425, Qt::AlignLeft, Column::Number},
        {425, 850, Qt::AlignHCenter, Column::Date},
        {1275, 850, Qt::AlignHCenter, Column::Time},
        {2125, 567, Qt::AlignHCenter, Column::Number},
        {2550, 992, Qt::AlignRight, Column::Number},
        {3684, 283, Qt::AlignHCenter, Column::Text},
        {4110, 991, Qt::AlignLeft, Column::Text},
        {5244, 425, Qt::AlignLeft, Column::Number},
        {5669, 848, Qt::AlignHCenter, Column::Date},
        {6518, 850, Qt::AlignHCenter, Column::Time},
        {7369, 567, Qt::AlignHCenter, Column::Number},
        {7795, 1140, Qt::AlignRight, Column::Number},
        {9070, 426, Qt::AlignHCenter, Column::Text},
        {9638, 1133, Qt::AlignLeft, Column::Text},
    };
    constexpr int kLineHeight = 285;
    const QString pdf = folder.dir.filePath(QStringLiteral("raw.pdf"));
    for (auto _ : run) {
        sqlite3* db = nullptr;
        sqlite3_open(folder.dane.toUtf8().constData(), &db);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM temp", -1, &select, nullptr);
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(1440);
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPointSizeF(8.25);
        painter.setFont(font);
        const int bottom = painter.viewport().height() - 390;
        int top = 0;
        int page = 1;
        char number[32];
        while (sqlite3_step(select) == SQLITE_ROW) {
            if (top + kLineHeight > bottom) {
                painter.drawText(QRect(3120, bottom + 105, 1965, 240), Qt::AlignHCenter,
                                 QString::number(page++));
                writer.newPage();
                top = 0;
            }
            for (int c = 0; c < 14; ++c) {
                const Column& column = columns[c];
                std::string text;
                switch (column.kind) {
                case Column::Date:
                    text = dateText(sqlite3_column_double(select, c));
                    break;
                case Column::Time:
                    text = timeText(sqlite3_column_double(select, c));
                    break;
                case Column::Number:
                    std::snprintf(number, sizeof number, "%.15g", sqlite3_column_double(select, c));
                    text = number;
                    break;
                case Column::Text:
                    text = reinterpret_cast<const char*>(sqlite3_column_text(select, c));
                    break;
                }
                painter.drawText(QRect(column.left, top, column.width, kLineHeight),
                                 column.alignment, QString::fromUtf8(text));
            }
            top += kLineHeight;
        }
        painter.drawText(QRect(3120, bottom + 105, 1965, 240), Qt::AlignHCenter,
                         QString::number(page));
        painter.end();
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
    if (QFile(pdf).size() == 0)
        run.SkipWithError("no PDF written");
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

BENCHMARK(ReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(RawTempReport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(PrintCommandCopy)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(RawCopy)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv, {{"ReportToPdf", "RawTempReport"}, {"PrintCommandCopy", "RawCopy"}});
}
