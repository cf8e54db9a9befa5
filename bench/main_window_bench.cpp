// The real main window, shown on the offscreen platform, storing what a balance sends on its own
// (open loop): the simulated balance runs as its own process on a loopback port and, told "C1"
// through the program's link, sends a frame in each 10 ms period of its clock (100 a second) until
// told "C0", whatever the program does meanwhile, logging the moment each frame leaves. Three
// stores: the live store as the start leaves it, and a series file of 1,000 and of 1,000,000
// weighings opened through File > Open; and the live store with the program's thread held for 2 s,
// 5 s into the run, as a long paint or a busy machine holds it. The balance stands in for a device
// with a clock of its own, which no load on this machine holds up: it runs ahead of other
// processes where the system allows it, and when it was held all the same it skips the periods
// it missed, as such a device never sends two frames in one period (frames that come together
// are delivered one per 10 ms tick, and at exactly the tick rate such a backlog would stay for as
// long as the balance sends); balance_skipped tells how many.
// Each frame goes the whole way: the socket layer, the communication control's 10 ms framing
// poll, the frame processor, the row committed, the statistics, the grid and the chart's rows.
// Printed per run (three runs per case; Google Benchmark adds their medians):
//   offered        frames the balance sent;
//   stored         rows committed, the balance's frames in order;
//   backlog        frames offered but not stored one second after the balance was told to stop;
//   p50_ms/p99_ms  from a frame leaving the balance to its row's commit, over all offered frames
//                  (a frame not stored when the run ends counts as never stored: infinite);
//   cpu_pct        the program's CPU time (user + system) while it was offered frames, in % of
//                  one core; cpu_ms_per_weighing that time per stored weighing;
//   recovery_ms    with the hold: from the end of the hold to the leaving of the first frame
//                  stored within 20 ms of leaving: the backlog it left is gone by then;
//   p99_after_ms   with the hold: p99 over the frames that left 2 s or more after its end;
//   balance_skipped periods of the balance's clock that had no frame: it was held up;
//   p99_cadence_ms p99 from the earliest the 10 ms cadence lets each frame come (frames that
//                  left together spread one a tick, those of a hold made up as it ends) to its
//                  row's commit: what the program adds beyond its link's cadence.
#include "app/core/comm_control.h"
#include "app/windows/program.h"
#include "app/windows/startup.h"
#include "bench/store_baseline.h"
#include "platform/db/data_control.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/support/controls_registration.h"
#include "tests/support/sent_log.h"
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
#include <thread>
#include <vector>

namespace {

constexpr int kFramesPerSecond = 100;
constexpr int kOfferSeconds = 20;
constexpr qint64 kFramePeriodNs = 1'000'000'000 / kFramesPerSecond;
constexpr int kHoldStartMs = 5000;
constexpr qint64 kRecoveredMs = 20;
constexpr qint64 kRecoveryAllowedNs = 2'000'000'000;
// How long the rows of frames still in the link may take to arrive after the balance stopped.
constexpr int kDrainSeconds = 60;
const QByteArray kCrLf = "\r\n";

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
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

// A program folder with the built store, a simulated balance of its own on a loopback port, and
// the program started in the folder with its link open to the balance; optionally a copy of a
// series file opened through File > Open.
class RunningProgram {
public:
    explicit RunningProgram(const QString& seriesFile = {})
        : m_balance(0, {"--rate", QString::number(kFramesPerSecond), "--sent-log", sentLog()}) {
        m_balance.runAhead();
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

// For each frame, how long after the moment given for it its row was committed; a frame not
// stored counts as never stored.
std::vector<double> msAfter(const std::vector<qint64>& moments,
                            const std::vector<qint64>& committed) {
    std::vector<double> ms;
    for (std::size_t k = 0; k < moments.size(); ++k)
        ms.push_back(k < committed.size() ? static_cast<double>(committed[k] - moments[k]) / 1e6
                                          : std::numeric_limits<double>::infinity());
    return ms;
}

// How the program came back from a hold of its thread that ended at holdEnded: when the first
// frame that left after it was stored within 20 ms, and the p99 of those that left 2 s after it.
void countRecovery(benchmark::State& run, const std::vector<qint64>& sent,
                   const std::vector<double>& latencies, qint64 holdEnded) {
    double recoveredMs = std::numeric_limits<double>::infinity();
    std::vector<double> after;
    for (std::size_t k = 0; k < sent.size(); ++k) {
        const qint64 since = sent[k] - holdEnded;
        if (since >= 0 && latencies[k] <= kRecoveredMs)
            recoveredMs = std::min(recoveredMs, static_cast<double>(since) / 1e6);
        if (since >= kRecoveryAllowedNs)
            after.push_back(latencies[k]);
    }
    run.counters["recovery_ms"] = recoveredMs;
    run.counters["p99_after_ms"] = percentile(after, 0.99);
}

void MainWindowOpenLoop(benchmark::State& run) {
    const bool series = run.range(0) != 0;
    const int seriesRows = static_cast<int>(run.range(1));
    const int holdMs = static_cast<int>(run.range(2));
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
                                 test::nowNs());
            });
        qint64 holdStarted = 0;
        qint64 holdEnded = 0;
        if (holdMs > 0)
            QTimer::singleShot(kHoldStartMs, [&] {
                holdStarted = test::nowNs();
                std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                holdEnded = test::nowNs();
            });
        const double cpuBefore = cpuSeconds();
        const qint64 start = test::nowNs();
        program.send("C1");
        pumpFor(kOfferSeconds * 1000);
        program.send("C0");
        const double cpu = cpuSeconds() - cpuBefore;
        const double wall = (test::nowNs() - start) / 1e9;
        pumpFor(1000);
        const int storedSoon = rows.RecordCount() - before;
        const std::vector<qint64> sent = test::sentTimes(program.sentLog());
        test::waitUntil(
            [&] { return rows.RecordCount() - before >= static_cast<int>(sent.size()); },
            kDrainSeconds * 1000);
        QObject::disconnect(connection);

        const std::vector<double> latencies = msAfter(sent, committed);
        const std::vector<double> beyondCadence =
            msAfter(test::earliestOneATick(sent, holdStarted, holdEnded), committed);
        const int stored = rows.RecordCount() - before;
        run.SetIterationTime(wall);
        run.counters["offered"] = static_cast<double>(sent.size());
        run.counters["stored"] = stored;
        run.counters["backlog"] = static_cast<double>(sent.size()) - storedSoon;
        run.counters["p50_ms"] = percentile(latencies, 0.50);
        run.counters["p99_ms"] = percentile(latencies, 0.99);
        run.counters["p99_cadence_ms"] = percentile(beyondCadence, 0.99);
        run.counters["cpu_pct"] = 100 * cpu / wall;
        run.counters["cpu_ms_per_weighing"] = stored > 0 ? 1000 * cpu / stored : 0;
        run.counters["balance_skipped"] = test::periodsSkipped(sent, kFramePeriodNs);
        if (holdMs > 0)
            countRecovery(run, sent, latencies, holdEnded);
    }
}

BENCHMARK(MainWindowOpenLoop)
    ->ArgNames({"series", "rows", "hold_ms"})
    ->Args({0, 0, 0})
    ->Args({1, 1000, 0})
    ->Args({1, 1000000, 0})
    ->Args({0, 0, 2000})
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
