// The control's framing, time-out, open state and error reports, driven through test transports.
#include "controls/comm.h"
#include "platform/core/clock.h"
#include "platform/core/last_error.h"
#include "platform/core/runtime_error.h"
#include "tests/controls/test_link.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using portlynx::Comm;

struct Frame {
    QByteArray data;
    std::int32_t framesCount;
    std::int32_t bufferCount;
    bool operator==(const Frame&) const = default;
};

struct Error {
    std::int32_t number;
    QString description;
    std::int32_t source;
    bool operator==(const Error&) const = default;
};

// Records every event in the order raised; the OnComm handler can be replaced.
class Recorder : public portlynx::CommEvents {
public:
    void OnComm(const QByteArray& frameData, std::int32_t framesCount, std::int32_t bufferCount,
                bool& clearFrameData) override {
        EXPECT_TRUE(clearFrameData);
        frames.push_back({frameData, framesCount, bufferCount});
        log.push_back("OnComm");
        if (onComm)
            onComm(clearFrameData);
    }
    void ErrorComm(std::int32_t number, const QString& description, std::int32_t source) override {
        errors.push_back({number, description, source});
        log.push_back("ErrorComm");
    }
    void TimeOut(std::int32_t msTime, std::int32_t countTO) override {
        timeOuts.emplace_back(msTime, countTO);
        log.push_back("TimeOut");
    }
    void CommIsOpen(bool state) override {
        states.push_back(state);
        log.push_back("CommIsOpen");
    }
    void IncorrectFrames() override {
        ++incorrect;
        log.push_back("IncorrectFrames");
    }

    std::vector<Frame> frames;
    std::vector<Error> errors;
    std::vector<std::pair<int, int>> timeOuts;
    std::vector<bool> states;
    int incorrect = 0;
    std::vector<std::string> log;
    std::function<void(bool&)> onComm;
};

class CommTest : public ::testing::Test {
protected:
    CommTest()
        : comm(
              [this](portlynx::CommCallbacks& owner) {
                  auto serialLink = std::make_unique<test::TestLink>(owner, portlynx::Serial);
                  auto tcpLink = std::make_unique<test::TestLink>(owner, portlynx::TCP);
                  serial = serialLink.get();
                  tcp = tcpLink.get();
                  return portlynx::Transports{std::move(serialLink), std::move(tcpLink)};
              },
              events) {}

    void openSerial() {
        comm.SetCommSource(portlynx::Serial);
        comm.SetCommOpen(true);
        ASSERT_TRUE(comm.CommOpen());
    }

    // Runs the event loop for a while by the timers' own clock, which a test's tick clock held
    // still does not stop.
    static void runEventsFor(int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Lets the polling run until the number of delivered frames reaches the count.
    bool waitForFrames(std::size_t count) {
        QElapsedTimer waited;
        waited.start();
        while (events.frames.size() < count && waited.elapsed() < 3000)
            runEventsFor(5);
        return events.frames.size() >= count;
    }

    Recorder events;
    test::TestLink* serial = nullptr;
    test::TestLink* tcp = nullptr;
    Comm comm;
};

TEST_F(CommTest, StartsWithDefaultsAndNoTransportSelected) {
    EXPECT_EQ(comm.MarkersEndOfFrame(), QByteArray("\r\n"));
    EXPECT_EQ(comm.MaxFrameSize(), 50);
    EXPECT_EQ(comm.CommSource(), 0);
    EXPECT_FALSE(comm.CommOpen());
    comm.SetCommOpen(true);
    EXPECT_TRUE(events.log.empty());
}

TEST_F(CommTest, AHandlerThatReopensTheLinkDuringTheEventGetsEachFrameOnce) {
    openSerial();
    events.onComm = [&](bool&) {
        // A modal box inside the handler: the link is reopened and messages keep flowing.
        comm.SetCommOpen(true);
        test::pumpFor(60);
    };
    serial->incoming = "A\r\nB\r\n";
    ASSERT_TRUE(waitForFrames(2));
    test::pumpFor(60);
    ASSERT_EQ(events.frames.size(), 2u);
    EXPECT_EQ(events.frames[0].data, QByteArray("A\r\n"));
    EXPECT_EQ(events.frames[1].data, QByteArray("B\r\n"));
    EXPECT_EQ(comm.InputCount(), 0);
}

TEST_F(CommTest, AConnectionThatCompletesAfterTheOpenStartsThePolling) {
    comm.SetCommSource(portlynx::TCP);
    tcp->failOpen = true;
    comm.SetCommOpen(true);
    ASSERT_FALSE(comm.CommOpen());
    tcp->open = true;
    comm.RaiseCommState();
    tcp->incoming = "AB\r\n";
    ASSERT_TRUE(waitForFrames(1));
    EXPECT_EQ(events.states, std::vector<bool>({false, true}));
}

TEST_F(CommTest, OneCompleteFrameIsDeliveredWithItsMarkerAndRemoved) {
    openSerial();
    serial->incoming = "AB\r\n";
    ASSERT_TRUE(waitForFrames(1));
    EXPECT_EQ(events.frames[0], (Frame{"AB\r\n", 1, 4}));
    EXPECT_EQ(comm.PeekInputData(), QByteArray());
}

TEST_F(CommTest, TwoFramesArrivingAtOnceAreDeliveredOnTwoTicks) {
    openSerial();
    serial->incoming = "A\r\nB\r\n";
    ASSERT_TRUE(waitForFrames(2));
    EXPECT_EQ(events.frames[0], (Frame{"A\r\n", 2, 6}));
    EXPECT_EQ(events.frames[1], (Frame{"B\r\n", 1, 3}));
    EXPECT_EQ(comm.InputCount(), 0);
}

TEST_F(CommTest, TheFirstFrameLeavesTheRestInTheBufferDuringTheEvent) {
    openSerial();
    QByteArray seen;
    events.onComm = [&](bool&) {
        if (seen.isNull())
            seen = comm.PeekInputData();
    };
    serial->incoming = "A\r\nB\r\n";
    ASSERT_TRUE(waitForFrames(2));
    EXPECT_EQ(seen, QByteArray("A\r\nB\r\n"));
}

TEST_F(CommTest, ALoneMarkerWaitsForAThirdCharacter) {
    openSerial();
    serial->incoming = "\r\n";
    test::pumpFor(100);
    EXPECT_TRUE(events.frames.empty());
    EXPECT_EQ(comm.InputCount(), 2);
    serial->incoming = "X";
    ASSERT_TRUE(waitForFrames(1));
    EXPECT_EQ(events.frames[0], (Frame{"\r\n", 1, 3}));
    EXPECT_EQ(comm.PeekInputData(), QByteArray("X"));
}

TEST_F(CommTest, ALongBufferWithoutMarkerIsReportedAtEveryTickAndKept) {
    openSerial();
    serial->incoming = QByteArray(60, 'x');
    ASSERT_TRUE(test::waitUntil([&] { return events.incorrect >= 3; }, 3000));
    EXPECT_EQ(comm.InputCount(), 60);
    serial->incoming = "\r\n";
    ASSERT_TRUE(waitForFrames(1));
    EXPECT_EQ(events.frames[0].data, QByteArray(60, 'x') + "\r\n");
}

TEST_F(CommTest, ExactlyMaxFrameSizeCharactersAreNoIncorrectFrame) {
    openSerial();
    serial->incoming = QByteArray(50, 'x');
    test::pumpFor(100);
    EXPECT_EQ(events.incorrect, 0);
}

TEST_F(CommTest, AFrameKeptByTheHandlerIsDeliveredAgain) {
    openSerial();
    events.onComm = [](bool& clear) { clear = false; };
    serial->incoming = "AB\r\n";
    ASSERT_TRUE(waitForFrames(3));
    EXPECT_EQ(events.frames[2], (Frame{"AB\r\n", 1, 4}));
    EXPECT_EQ(comm.PeekInputData(), QByteArray("AB\r\n"));
}

TEST_F(CommTest, AHandlerThatEmptiesTheBufferLeavesItEmpty) {
    openSerial();
    events.onComm = [&](bool&) { comm.InputData(); };
    serial->incoming = "A\r\nB\r\n";
    ASSERT_TRUE(waitForFrames(1));
    test::pumpFor(50);
    EXPECT_EQ(events.frames.size(), 1u);
    EXPECT_EQ(comm.InputCount(), 0);
}

TEST_F(CommTest, MarkersOfOtherLengthsFrameTheSameWay) {
    for (const QByteArray& marker : {QByteArray("#"), QByteArray("END")}) {
        events.frames.clear();
        comm.SetMarkersEndOfFrame(marker);
        openSerial();
        serial->incoming = "12" + marker + "345" + marker;
        ASSERT_TRUE(waitForFrames(2));
        EXPECT_EQ(events.frames[0],
                  (Frame{"12" + marker, 2, static_cast<int>(5 + 2 * marker.size())}));
        EXPECT_EQ(events.frames[1],
                  (Frame{"345" + marker, 1, static_cast<int>(3 + marker.size())}));
    }
}

TEST_F(CommTest, AnEmptyMarkerReadsBackAsCrLfAndEveryAssignmentEmptiesTheBuffer) {
    openSerial();
    serial->incoming = "partial";
    ASSERT_TRUE(test::waitUntil([&] { return comm.InputCount() == 7; }));
    comm.SetMarkersEndOfFrame("");
    EXPECT_EQ(comm.MarkersEndOfFrame(), QByteArray("\r\n"));
    EXPECT_EQ(comm.InputCount(), 0);
    EXPECT_TRUE(comm.propertiesChanged());
}

TEST_F(CommTest, ASendWithoutReplyTimesOutAndTheCountGrowsUntilAFrameArrives) {
    openSerial();
    comm.OutputData("S\r\n", 100);
    ASSERT_TRUE(test::waitUntil([&] { return events.timeOuts.size() == 1; }));
    comm.OutputData("S\r\n", 100);
    ASSERT_TRUE(test::waitUntil([&] { return events.timeOuts.size() == 2; }));
    EXPECT_EQ(events.timeOuts, (std::vector<std::pair<int, int>>{{100, 1}, {100, 2}}));
    EXPECT_EQ(serial->sent, (QByteArrayList{"S\r\n", "S\r\n"}));
    serial->incoming = "OK\r\n";
    ASSERT_TRUE(waitForFrames(1));
    comm.OutputData("S\r\n", 100);
    ASSERT_TRUE(test::waitUntil([&] { return events.timeOuts.size() == 3; }));
    EXPECT_EQ(events.timeOuts[2], std::make_pair(100, 1));
}

TEST_F(CommTest, TheDefaultTimeOutIsOneSecond) {
    openSerial();
    comm.OutputData("S\r\n");
    ASSERT_TRUE(test::waitUntil([&] { return !events.timeOuts.empty(); }, 5000));
    EXPECT_EQ(events.timeOuts[0], std::make_pair(1000, 1));
}

TEST_F(CommTest, AReplyBeforeTheTimeOutStopsIt) {
    openSerial();
    comm.OutputData("S\r\n", 200);
    serial->incoming = "OK\r\n";
    ASSERT_TRUE(waitForFrames(1));
    test::pumpFor(400);
    EXPECT_TRUE(events.timeOuts.empty());
}

TEST_F(CommTest, NothingIsSentWhileClosedAndNoTimeOutFollows) {
    comm.SetCommSource(portlynx::Serial);
    comm.OutputData("S\r\n", 50);
    test::pumpFor(150);
    EXPECT_TRUE(serial->sent.isEmpty());
    EXPECT_TRUE(events.timeOuts.empty());
}

TEST_F(CommTest, ATimeOutOfZeroSendsAndNeverTimesOut) {
    openSerial();
    comm.OutputData("S\r\n", 0);
    test::pumpFor(150);
    EXPECT_EQ(serial->sent.size(), 1);
    EXPECT_TRUE(events.timeOuts.empty());
}

TEST_F(CommTest, ATimeOutOutsideItsRangeIsAnErrorAfterTheTextWasSent) {
    openSerial();
    for (const int timeOut : {-1, 65536}) {
        try {
            comm.OutputData("S\r\n", timeOut);
            FAIL() << timeOut;
        } catch (const rt::RuntimeError& error) {
            EXPECT_EQ(error.number(), 380);
        }
    }
    EXPECT_EQ(serial->sent.size(), 2);
}

TEST_F(CommTest, OpeningReportsTheStateOnceAndClosingReportsItAgain) {
    openSerial();
    EXPECT_EQ(events.states, std::vector<bool>{true});
    comm.SetCommOpen(true);
    EXPECT_EQ(events.states, std::vector<bool>{true});
    comm.SetCommOpen(false);
    EXPECT_EQ(events.states, (std::vector<bool>{true, false}));
}

TEST_F(CommTest, AFailedOpenReportsClosedStateBeforeTheError) {
    serial->failOpen = true;
    comm.SetCommSource(portlynx::Serial);
    comm.SetCommOpen(true);
    EXPECT_FALSE(comm.CommOpen());
    EXPECT_EQ(events.log, (std::vector<std::string>{"CommIsOpen", "ErrorComm"}));
    EXPECT_EQ(events.states, std::vector<bool>{false});
    EXPECT_EQ(events.errors[0].source, portlynx::Serial);
    serial->incoming = "AB\r\n";
    test::pumpFor(100);
    EXPECT_TRUE(events.frames.empty());
}

TEST_F(CommTest, AnUnknownSourceIsStoredAndClosesButKeepsTheTransport) {
    openSerial();
    comm.SetCommSource(5);
    EXPECT_EQ(comm.CommSource(), 5);
    EXPECT_FALSE(serial->open);
    serial->failOpen = true;
    comm.SetCommOpen(true);
    ASSERT_FALSE(events.errors.empty());
    // The transport reports its own source; errors of the control itself carry 5.
    comm.RaiseError(7, QStringLiteral("x"), comm.CommSource());
    EXPECT_EQ(events.errors.back().source, 5);
}

TEST_F(CommTest, AssigningTheSameSourceClosesAnOpenLink) {
    openSerial();
    comm.SetCommSource(portlynx::Serial);
    EXPECT_FALSE(comm.CommOpen());
}

TEST_F(CommTest, RaiseCommStateWithoutTransportIsErrorNinetyOne) {
    try {
        comm.RaiseCommState();
        FAIL();
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.number(), 91);
    }
}

TEST_F(CommTest, RaiseErrorTakesTheLastPlatformErrorAndItsText) {
    comm.SetCommSource(portlynx::TCP);
    win32::SetLastError(5);
    comm.RaiseError(0, QStringLiteral("ignored"), portlynx::Serial);
    ASSERT_EQ(events.errors.size(), 1u);
    EXPECT_EQ(events.errors[0], (Error{5, QStringLiteral("Access is denied."), portlynx::Serial}));
    // The first report of the state comes first, because the start value equals neither state.
    EXPECT_EQ(events.log, (std::vector<std::string>{"CommIsOpen", "ErrorComm"}));
}

TEST_F(CommTest, RaiseErrorKeepsTheDescriptionOfANumberThePlatformDoesNotKnow) {
    comm.RaiseError(380, QStringLiteral("Invalid property value"), 0);
    EXPECT_EQ(events.errors[0], (Error{380, QStringLiteral("Invalid property value"), 0}));
}

TEST_F(CommTest, SettingsAreForwardedToTheTransports) {
    comm.SetSerialPort(4);
    comm.SetSerialBaudRate(12345);
    comm.SetNetRemoteHost(QStringLiteral("localhost"));
    comm.SetNetRemotePort(4001);
    EXPECT_EQ(serial->port, 4);
    EXPECT_EQ(comm.SerialBaudRate(), 12345);
    EXPECT_EQ(tcp->host, QStringLiteral("localhost"));
    EXPECT_EQ(comm.NetRemotePort(), 4001);
}

TEST_F(CommTest, TextInTheBufferSurvivesSourceChangesAndClearBufferEmptiesBoth) {
    openSerial();
    serial->incoming = "abc";
    ASSERT_TRUE(test::waitUntil([&] { return comm.InputCount() == 3; }));
    comm.SetCommSource(portlynx::TCP);
    EXPECT_EQ(comm.PeekInputData(), QByteArray("abc"));
    tcp->incoming = "waiting";
    comm.ClearBuffer();
    EXPECT_EQ(comm.InputCount(), 0);
    EXPECT_TRUE(tcp->incoming.isEmpty());
}

TEST_F(CommTest, FramesStillInTheTransportWhenTheLinkDropsComeBeforeTheClosedState) {
    openSerial();
    events.log.clear();
    serial->incoming = "A\r\nB\r\nC";
    serial->open = false;
    comm.RaiseCommState();
    const std::vector<std::string> expected = {"OnComm", "OnComm", "CommIsOpen"};
    ASSERT_EQ(events.log, expected);
    EXPECT_EQ(events.frames.back().data, QByteArray("B\r\n"));
}

TEST_F(CommTest, TheRestOfAnUnfinishedFrameStaysReadableUntilTheNextOpen) {
    openSerial();
    serial->incoming = "12.5";
    ASSERT_TRUE(test::waitUntil([&] { return comm.InputCount() == 4; }));
    comm.SetCommOpen(false);
    EXPECT_EQ(comm.PeekInputData(), QByteArray("12.5"));
    comm.SetCommOpen(true);
    serial->incoming = "3 g\r\n";
    ASSERT_TRUE(waitForFrames(1));
    EXPECT_EQ(events.frames[0].data, QByteArray("3 g\r\n"));
}

TEST_F(CommTest, TheReplyTimeOutNeverComesBeforeItsInterval) {
    // A clock at half the speed of the timers: every wake-up of the timer is early by it.
    QElapsedTimer real;
    real.start();
    rt::setTickClockForTests([&] { return real.elapsed() / 2; });
    openSerial();
    const long long sent = rt::TickCountMs();
    long long timedOut = 0;
    comm.OutputData("S\r\n", 100);
    const bool arrived = test::waitUntil([&] {
        if (events.timeOuts.empty())
            return false;
        timedOut = timedOut == 0 ? rt::TickCountMs() : timedOut;
        return true;
    });
    rt::setTickClockForTests({});
    ASSERT_TRUE(arrived);
    EXPECT_GE(timedOut - sent, 100);
    EXPECT_EQ(events.timeOuts, (std::vector<std::pair<int, int>>{{100, 1}}));
}

// The polling keeps its cadence of one frame per 10 ms tick. Ticks that passed while the thread
// was held are made up, at most 10 frames in one wake-up of the timer and the rest at the next,
// which comes at once; they stay owed for as long again as the hold lasted. A tick that found
// no frame is let go, so frames that come together later come one a tick. The test's clock
// stands still between the moves it makes.
struct CadenceCase {
    std::vector<long long> idleMs; // the clock while the polling runs with nothing to deliver
    long long lateMs;              // the clock when the frames are there
    int frames;
    std::vector<std::size_t> framesPerWakeUp; // of every wake-up that delivers
};

class CommCadenceTest : public CommTest, public ::testing::WithParamInterface<CadenceCase> {};

TEST_P(CommCadenceTest, TicksMissedWhileTheThreadWasHeldAreMadeUpAndEmptyTicksAreNot) {
    long long now = 0;
    rt::setTickClockForTests([&] { return now; });
    // A wake-up's frames come without a return to the event loop; a call queued at the first of
    // them runs only after the last, and marks the start of the next wake-up.
    int wakeUp = 0;
    bool marking = false;
    std::vector<int> wakeUpOfFrame;
    events.onComm = [&](bool&) {
        wakeUpOfFrame.push_back(wakeUp);
        if (!marking) {
            marking = true;
            QTimer::singleShot(0, [&] {
                ++wakeUp;
                marking = false;
            });
        }
    };
    openSerial();
    for (const long long idle : GetParam().idleMs) {
        now = idle;
        runEventsFor(50);
    }
    now = GetParam().lateMs;
    serial->incoming = QByteArray("A\r\n").repeated(GetParam().frames);
    runEventsFor(100);
    rt::setTickClockForTests({});
    std::vector<std::size_t> framesPerWakeUp;
    for (auto frame = wakeUpOfFrame.begin(); frame != wakeUpOfFrame.end();) {
        const auto next =
            std::find_if(frame, wakeUpOfFrame.end(), [&](int w) { return w != *frame; });
        framesPerWakeUp.push_back(static_cast<std::size_t>(next - frame));
        frame = next;
    }
    EXPECT_EQ(framesPerWakeUp, GetParam().framesPerWakeUp);
}

INSTANTIATE_TEST_SUITE_P(Polling, CommCadenceTest,
                         ::testing::Values(
                             // A wake-up 30 ms late delivers the three frames of its ticks.
                             CadenceCase{{0}, 30, 20, {3}},
                             // A 10 s hold is made up in full, 10 frames per wake-up.
                             CadenceCase{{0}, 10'000, 40, {10, 10, 10, 10}},
                             // The tick at 10 ms found no frame: the tick at 20 ms delivers one.
                             CadenceCase{{10}, 20, 3, {1}},
                             // A second's hold whose frames come only after its wake-up looked.
                             CadenceCase{{1000}, 1000, 20, {10, 10}},
                             // A hold of 20 ms: its two ticks are kept for 20 ms, however often
                             // the buffer is found empty meanwhile, ...
                             CadenceCase{{0, 30, 40}, 40, 20, {2}},
                             // ... and then let go.
                             CadenceCase{{0, 30, 40, 50}, 60, 20, {1}}));

} // namespace
