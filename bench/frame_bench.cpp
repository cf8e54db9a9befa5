// The work of one weighing at the rate the link delivers them: each frame goes through the
// communication control's framing (its 10 ms poll takes the text from the transport, cuts the
// frame and raises OnComm) and the frame processor into a table of 100,000 rows, with the
// statistics following, into a stand-in main window that is not shown (the real, shown window
// with its grid is measured by main_window_bench). The benchmark's time is each poll's work;
// the baseline (RawFrameWeighing) reads the mass from the same reading text and the time stamp
// from the clock by plain C, and does the weighing's store work by plain SQLite practice.
#include "app/acquisition/frame_processor.h"
#include "bench/store_baseline.h"
#include "controls/comm.h"
#include "platform/core/ansi_text.h"
#include "platform/db/recordset.h"
#include "tests/app/acquisition/acquisition_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// A transport that is always open and hands over whatever the benchmark queued; it notes when
// the control's poll came for the text, which starts the poll's work.
class QueuedLink final : public portlynx::ILinkora {
public:
    bool CommOpen() const override { return m_open; }
    void SetCommOpen(bool& value) override { m_open = value; }
    QByteArray InputData() override {
        pollStarted.start();
        QByteArray text;
        text.swap(queued);
        return text;
    }
    std::int32_t InputCount() const override { return static_cast<std::int32_t>(queued.size()); }
    void SetOutputData(QByteArray&) override {}

    QByteArray queued;
    QElapsedTimer pollStarted;

private:
    bool m_open = false;
};

// The control's events as the main window receives them: frames to the frame processor.
class ToFrameProcessor final : public portlynx::CommEvents {
public:
    explicit ToFrameProcessor(FrameProcessor& processor) : m_processor(processor) {}

    void OnComm(const QByteArray& frameData, std::int32_t framesCount, std::int32_t bufferCount,
                bool& clearFrameData) override {
        m_processor.MSComm1_OnComm(ansi::toUnicode(frameData), framesCount, bufferCount,
                                   clearFrameData);
        ++delivered;
    }
    void ErrorComm(std::int32_t, const QString&, std::int32_t) override {}
    void TimeOut(std::int32_t, std::int32_t) override {}
    void CommIsOpen(bool) override {}
    void IncorrectFrames() override {}

    int delivered = 0;

private:
    FrameProcessor& m_processor;
};

void FrameThroughComm(benchmark::State& run) {
    test::AcquisitionFixture f;
    bench::fillWithWeighings(f.folder.filePath(QStringLiteral("dane.mdb")));
    for (db::DataControl* control : {&f.data.Adodc1, &f.data.Adodc2, &f.data.Adodc3})
        control->Refresh();
    f.state.Wartosci.resize(bench::kRows);
    // With the live statistics off, what is left is the processor's own work and the row's.
    f.form.Check1->setValue(static_cast<int>(run.range(0)));
    FrameProcessor processor(f.state, f.data, f.statistics, f.labels, f.form.frameControls(),
                             f.window);
    ToFrameProcessor events(processor);
    QueuedLink* link = nullptr;
    portlynx::Comm comm(
        [&](portlynx::CommCallbacks&) {
            auto tcp = std::make_unique<QueuedLink>();
            link = tcp.get();
            return portlynx::Transports{std::make_unique<QueuedLink>(), std::move(tcp)};
        },
        events);
    comm.SetCommSource(portlynx::TCP);
    comm.SetCommOpen(true);

    double longestMs = 0;
    for (auto _ : run) {
        link->queued = QByteArrayLiteral("SI ?    100.1234 g\r\n");
        const int before = events.delivered;
        while (events.delivered == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        const double seconds = static_cast<double>(link->pollStarted.nsecsElapsed()) / 1e9;
        longestMs = std::max(longestMs, seconds * 1000);
        run.SetIterationTime(seconds);
    }
    if (f.data.Adodc1.recordset()->RecordCount() != bench::kRows + run.iterations())
        run.SkipWithError("a frame was not stored");
    run.counters["longest_poll_ms"] = longestMs;
}

BENCHMARK(FrameThroughComm)
    ->ArgName("statistics")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(500);
BENCHMARK(bench::RawFrameWeighing)
    ->Name("RawFrameWeighing")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv,
        {{"FrameThroughComm/statistics:1/iterations:500/manual_time", "RawFrameWeighing"},
         {"FrameThroughComm/statistics:0/iterations:500/manual_time", "RawFrameWeighing"}});
}
