// The real main window, shown on the offscreen platform, taking weighings from a balance on a
// loopback TCP port that sends one frame every 1000 / rate ms, with 1,000 or 1,000,000 rows in
// the live table. Each frame goes the whole way: the socket layer, the communication control's
// 10 ms framing poll, the frame processor, the row committed to dane.mdb, the statistics, the
// grid following and repainting, and the chart's rows. Measured per run of a few seconds:
//   cpu_pct      the process's CPU time (user + system) over the wall time, in % of one core
//                (the balance's writes in the same process are included; they are tiny);
//   p50_ms/p99_ms the time from a frame's write by the balance to its row's commit;
//   backlog      frames written but not stored half a second after the last one;
//   cpu_ms_per_weighing the CPU time per stored weighing.
// At the end the CPU time per weighing at 1M rows is printed as a ratio to the same figure at
// 1k rows (the median of the repetitions on both sides, same rate): the per-weighing cost must
// not grow with the table. Each case runs three times; the machine's noise between runs of a
// few seconds is larger than the effect measured.
#include "app/core/live_store.h"
#include "app/windows/program.h"
#include "app/windows/startup.h"
#include "platform/db/data_control.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/support/controls_registration.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kSecondsPerRun = 4;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the event loop for a while, sleeping when there is nothing to do, as the program does.
void pumpFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

// A program folder with the built store filled with `rows` weighings, and the program started
// in it with its link to a balance listening on a loopback port.
class RunningProgram {
public:
    explicit RunningProgram(int rows) {
        QFile::copy(QStringLiteral(POMIAR_STORE_TEMPLATE), dane());
        QFile(dane()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QDir(m_folder.path()).mkpath(QStringLiteral("Language"));
        m_balance.listen(QHostAddress::LocalHost);
        QFile settings(m_folder.filePath(QStringLiteral("ustawienia.ini")));
        settings.open(QIODevice::WriteOnly);
        settings.write("[ustawienia]\r\nType=1\r\nHostIP=127.0.0.1\r\nHostPort=" +
                       QByteArray::number(m_balance.serverPort()) + "\r\n");
        settings.close();
        m_program = std::make_unique<Program>(m_folder.path());
        const auto ended = Module1::Main(*m_program);
        ok = !ended.has_value() &&
             (m_balance.hasPendingConnections() || m_balance.waitForNewConnection(5000));
        if (!ok)
            return;
        m_peer.reset(m_balance.nextPendingConnection());
        // The start emptied the live store; the series of `rows` weighings is opened in place
        // as the program opens any series file.
        db::DatabaseFile::open(dane())->exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < %1) INSERT INTO pomiary (Lp, data, Godzina, Timer, Masa, Jm, "
                           "LpTekst, Nr_wagi, Opis) SELECT i, 46000.0, 46000.0 + i / 86400.0, i, "
                           "100.0 + (i % 97) * 0.001, 'g', CAST(i AS TEXT), '1', ' ' FROM n")
                .arg(rows));
        Glowna& glowna = m_program->glowna.get();
        LiveStore store{m_program->state, glowna.data, glowna.statistics, glowna, m_folder.path()};
        Module1::OtworzBaze(store, dane());
        ok = glowna.data.Adodc1.recordset()->RecordCount() == rows;
    }

    Glowna& glowna() { return m_program->glowna.get(); }
    QTcpSocket& peer() { return *m_peer; }
    bool ok = false;

private:
    QString dane() const { return m_folder.filePath(QStringLiteral("dane.mdb")); }

    QTemporaryDir m_folder;
    ui::ScopedScriptedDialogs m_dialogs;
    QTcpServer m_balance;
    std::unique_ptr<Program> m_program;
    std::unique_ptr<QTcpSocket> m_peer;
};

// CPU time per stored weighing of every repetition, by rate and rows.
std::map<std::pair<int, int>, std::vector<double>> g_cpuPerWeighing;

double median(std::vector<double> values) {
    return percentile(std::move(values), 0.5);
}

void MainWindowAtRate(benchmark::State& run) {
    const int rate = static_cast<int>(run.range(0));
    const int rows = static_cast<int>(run.range(1));
    RunningProgram program(rows);
    if (!program.ok) {
        run.SkipWithError("the program did not start with its link and rows");
        return;
    }
    db::Recordset& table = *program.glowna().data.Adodc1.recordset();
    for (auto _ : run) {
        std::vector<qint64> written;
        std::vector<double> latencies;
        QElapsedTimer clock;
        clock.start();
        const int before = table.RecordCount();
        const auto connection =
            QObject::connect(&table, &db::Recordset::rowsAppended, [&](int first, int last) {
                for (int row = first; row <= last; ++row) {
                    const auto k = static_cast<std::size_t>(row - before);
                    if (k < written.size())
                        latencies.push_back((clock.nsecsElapsed() - written[k]) / 1e6);
                }
            });
        QTimer balance;
        balance.setTimerType(Qt::PreciseTimer);
        balance.setInterval(1000 / rate);
        QObject::connect(&balance, &QTimer::timeout, [&] {
            written.push_back(clock.nsecsElapsed());
            program.peer().write("SI ?    100.1234 g\r\n");
            program.peer().flush();
        });
        const double cpuBefore = cpuSeconds();
        const qint64 wallBefore = clock.nsecsElapsed();
        balance.start();
        pumpFor(kSecondsPerRun * 1000);
        balance.stop();
        pumpFor(500);
        const double cpu = cpuSeconds() - cpuBefore;
        const double wall = (clock.nsecsElapsed() - wallBefore) / 1e9;
        QObject::disconnect(connection);

        const int stored = table.RecordCount() - before;
        run.SetIterationTime(wall);
        run.counters["cpu_pct"] = 100 * cpu / wall;
        run.counters["p50_ms"] = percentile(latencies, 0.50);
        run.counters["p99_ms"] = percentile(latencies, 0.99);
        run.counters["backlog"] = static_cast<double>(written.size()) - stored;
        run.counters["cpu_ms_per_weighing"] = stored > 0 ? 1000 * cpu / stored : 0;
        if (stored > 0)
            g_cpuPerWeighing[{rate, rows}].push_back(cpu / stored);
    }
}

BENCHMARK(MainWindowAtRate)
    ->ArgNames({"per_s", "rows"})
    ->ArgsProduct({{25, 50, 100}, {1000, 1000000}})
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
    for (const int rate : {25, 50, 100}) {
        const auto small = g_cpuPerWeighing.find({rate, 1000});
        const auto large = g_cpuPerWeighing.find({rate, 1000000});
        if (small == g_cpuPerWeighing.end() || large == g_cpuPerWeighing.end())
            continue;
        const double atLarge = median(large->second);
        std::printf("CPU per weighing at %3d/s: %.3f ms at 1M rows, %.2f x at 1k rows\n", rate,
                    1000 * atLarge, atLarge / median(small->second));
    }
    benchmark::Shutdown();
    return 0;
}
