// The real main window, shown on the offscreen platform, storing what a balance sends on its own
// (open loop): the simulated balance runs as its own process on a loopback port and, told "C1"
// through the program's link, sends 100 frames a second until told "C0", whatever the program
// does meanwhile, logging the moment each frame leaves. Three stores: the live store as the start
// leaves it, and a series file of 1,000 and of 1,000,000 weighings opened through File > Open.
// Each frame goes the whole way: the socket layer, the communication control's 10 ms framing
// poll, the frame processor, the row committed, the statistics, the grid and the chart's rows.
// Printed per run (three runs per case; Google Benchmark adds their medians):
//   offered        frames the balance sent;
//   stored         rows committed, the balance's frames in order;
//   backlog        frames offered but not stored one second after the balance was told to stop;
//   p50_ms/p99_ms  from a frame leaving the balance to its row's commit, over all offered frames
//                  (a frame not stored when the run ends counts as never stored: infinite);
//   cpu_pct        the program's CPU time (user + system) while it was offered frames, in % of
//                  one core; cpu_ms_per_weighing that time per stored weighing.
#include "app/core/comm_control.h"
#include "app/windows/program.h"
#include "app/windows/startup.h"
#include "bench/store_baseline.h"
#include "platform/db/data_control.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/support/controls_registration.h"
#include "tests/support/simulated_balance.h"
#include "tests/support/wait.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int kFramesPerSecond = 100;
constexpr int kOfferSeconds = 20;
// How long the rows of frames still in the link may take to arrive after the balance stopped.
constexpr int kDrainSeconds = 60;
const QByteArray kCrLf = "\r\n";

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The system's monotonic clock, which the balance's log of sent frames reads too.
qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs the program's event loop for a while, sleeping when there is nothing to do, as it does.
void pumpFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

std::vector<qint64> sentTimes(const QString& log) {
    QFile file(log);
    std::vector<qint64> times;
    if (!file.open(QIODevice::ReadOnly))
        return times;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty())
            times.push_back(line.toLongLong());
    return times;
}

// A program folder with the built store, a simulated balance of its own on a loopback port, and
// the program started in the folder with its link open to the balance; optionally a copy of a
// series file opened through File > Open.
class RunningProgram {
public:
    explicit RunningProgram(const QString& seriesFile = {})
        : m_balance(0, {"--rate", QString::number(kFramesPerSecond), "--sent-log", sentLog()}) {
        QFile::copy(QStringLiteral(POMIAR_STORE_TEMPLATE), path("dane.mdb"));
        QFile(path("dane.mdb")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QDir(m_folder.path()).mkpath(QStringLiteral("Language"));
        QFile settings(path("ustawienia.ini"));
        settings.open(QIODevice::WriteOnly);
        settings.write("[ustawienia]\r\nType=1\r\nHostIP=127.0.0.1\r\nHostPort=" +
                       QByteArray::number(m_balance.port()) + kCrLf);
        settings.close();
        m_program = std::make_unique<Program>(m_folder.path());
        ok = m_balance.port() != 0 && !Module1::Main(*m_program).has_value() &&
             glowna().MSComm1->CommOpen();
        if (ok && !seriesFile.isEmpty()) {
            QFile::copy(seriesFile, path("seria.ser"));
            dialogs().answerFileDialog(path("seria.ser"));
            glowna().mnuotworz_Click();
        }
    }

    Glowna& glowna() { return m_program->glowna.get(); }
    ui::ScriptedDialogs& dialogs() { return *m_dialogs; }
    db::Recordset& rows() { return *glowna().data.Adodc1.recordset(); }
    QString path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }
    QString sentLog() const { return path("sent.log"); }
    void send(const QByteArray& command) { glowna().MSComm1->OutputData(command + kCrLf); }
    bool ok = false;

private:
    QTemporaryDir m_folder;
    test::SimulatedBalance m_balance;
    ui::ScopedScriptedDialogs m_dialogs;
    std::unique_ptr<Program> m_program;
};

// Series files of 1,000 and 1,000,000 weighings: the program's own Save writes one from its
// live store, and a copy of it is filled to the larger count. Built once per run of the bench.
class SeriesFiles {
public:
    SeriesFiles() {
        const QString written = m_folder.filePath(QStringLiteral("written.ser"));
        {
            RunningProgram program;
            if (!program.ok)
                return;
            bench::fillWithWeighings(program.path("dane.mdb"), 1000);
            program.glowna().data.Adodc1.Refresh();
            program.dialogs().answerFileDialog(written);
            program.glowna().mnuzapisz_Click();
        }
        for (const int rows : {1000, 1000000}) {
            const QString file = of(rows);
            if (!QFile::copy(written, file))
                return;
            db::DatabaseFile::open(file)->exec(QStringLiteral("DELETE FROM Pomiary"));
            bench::fillWithWeighings(file, rows);
        }
    }
    QString of(int rows) const {
        return m_folder.filePath(QStringLiteral("seria%1.ser").arg(rows));
    }

private:
    QTemporaryDir m_folder;
};

const SeriesFiles& seriesFiles() {
    static const SeriesFiles files;
    return files;
}

void MainWindowOpenLoop(benchmark::State& run) {
    const bool series = run.range(0) != 0;
    const int seriesRows = static_cast<int>(run.range(1));
    RunningProgram program(series ? seriesFiles().of(seriesRows) : QString());
    if (!program.ok || (series && program.rows().RecordCount() != seriesRows)) {
        run.SkipWithError("the program did not start with its link and its series");
        return;
    }
    db::Recordset& rows = program.rows();
    for (auto _ : run) {
        const int before = rows.RecordCount();
        std::vector<qint64> committed;
        const auto connection =
            QObject::connect(&rows, &db::Recordset::rowsAppended, [&](int first, int last) {
                committed.insert(committed.end(), static_cast<std::size_t>(last - first + 1),
                                 nowNs());
            });
        const double cpuBefore = cpuSeconds();
        const qint64 start = nowNs();
        program.send("C1");
        pumpFor(kOfferSeconds * 1000);
        program.send("C0");
        const double cpu = cpuSeconds() - cpuBefore;
        const double wall = (nowNs() - start) / 1e9;
        pumpFor(1000);
        const int storedSoon = rows.RecordCount() - before;
        const std::vector<qint64> sent = sentTimes(program.sentLog());
        test::waitUntil(
            [&] { return rows.RecordCount() - before >= static_cast<int>(sent.size()); },
            kDrainSeconds * 1000);
        QObject::disconnect(connection);

        std::vector<double> latencies;
        for (std::size_t k = 0; k < sent.size(); ++k)
            latencies.push_back(k < committed.size() ? (committed[k] - sent[k]) / 1e6
                                                     : std::numeric_limits<double>::infinity());
        const int stored = rows.RecordCount() - before;
        run.SetIterationTime(wall);
        run.counters["offered"] = static_cast<double>(sent.size());
        run.counters["stored"] = stored;
        run.counters["backlog"] = static_cast<double>(sent.size()) - storedSoon;
        run.counters["p50_ms"] = percentile(latencies, 0.50);
        run.counters["p99_ms"] = percentile(latencies, 0.99);
        run.counters["cpu_pct"] = 100 * cpu / wall;
        run.counters["cpu_ms_per_weighing"] = stored > 0 ? 1000 * cpu / stored : 0;
    }
}

BENCHMARK(MainWindowOpenLoop)
    ->ArgNames({"series", "rows"})
    ->Args({0, 0})
    ->Args({1, 1000})
    ->Args({1, 1000000})
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    qputenv("POMIAR_PROGRAM_FOLDER", POMIAR_PROGRAM_FOLDER);
    QApplication application(argc, argv);
    if (!test::registerBuiltControls()) {
        std::fprintf(stderr, "the control library could not be registered\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
