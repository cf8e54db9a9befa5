#pragma once
// The received frames: routed by the program's mode, and in normal mode turned into weighings
// that pass the acceptance limits and the cycle window and are appended to table pomiary.
#include "app/acquisition/acquisition_window.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>

namespace rt {
class RuntimeError;
}

struct DataControls;
struct ProgramState;
struct WaitingWeighing;
class SeriesStatistics;
class StatisticsLabels;

class FrameProcessor {
public:
    FrameProcessor(ProgramState& state, DataControls& data, SeriesStatistics& statistics,
                   const StatisticsLabels& labels, FrameControls controls,
                   AcquisitionWindow& window);

    // One frame of the link, its CR LF included; ClearFrameData stays True.
    void MSComm1_OnComm(const QString& FrameData, std::int32_t FramesCount,
                        std::int32_t BufferCount, bool& ClearFrameData);

    // Turns one frame into a weighing row, or drops it. Never fails: each run-time error is
    // written to the error log and the routine goes on, or drops the frame when a test failed.
    void PrzetworzRamke(QString s);

    // Stores the weighings that wait for the store in order, as far as it takes them now, after
    // emptying the store of a series that ended while another program held it; what is left is
    // tried again by a timer and before the next weighing. Tells whether none waits.
    bool storeWaitingWeighings();
    // The weighings waiting for the store, each named by its time, mass and unit.
    QStringList waitingWeighings() const;

private:
    // Runs one step; a run-time error goes to the error log and the next step runs.
    template <class Step> void step(Step&& body);
    // Runs one test of the received frame; tells whether the frame is dropped: the test held or
    // failed. A dropped frame is logged with the reason.
    template <class Test> bool drops(const QString& frame, const char* reason, Test&& test);
    void logError(const QString& description);

    // The cycle gate: moves the current cycle window on as far as the elapsed time needs; tells
    // whether the frame lies inside a window. Ends cycle work when no window is left.
    bool insideCycleWindow(std::int32_t elapsed);
    // Reads the next row of the cycle windows into CyklZakres; tells whether there was one.
    bool moveToNextCycleWindow();
    void endCycleWork();
    // What became of a weighing handed to the store.
    enum class Stored { Yes, Waits, Refused };
    // Appends the weighing's row through the grid's data control. A weighing the store cannot
    // take because another program holds its file waits; any other refusal loses it. A retry of
    // a waiting weighing does not wait for the file, and a file still held is no news then.
    Stored appendRow(const WaitingWeighing& w, bool retry);
    // Keeps the masses, chart rows, statistics and chart in step with a stored weighing.
    void followStoredRow(double mass, const QString& u);
    // A weighing the store refused or cannot take yet is told once per run of refusals (a box
    // per frame would bury the window), naming the reason; the log keeps every refusal.
    void tellRefusedWeighing(const rt::RuntimeError& error);

    ProgramState& m_state;
    DataControls& m_data;
    SeriesStatistics& m_statistics;
    const StatisticsLabels& m_labels;
    FrameControls m_controls;
    AcquisitionWindow& m_window;
    // The store refused the last weighing: the user has been told of this run of refusals.
    bool m_storeRefusing = false;
    // Waiting weighings are being stored: a frame that arrives meanwhile only joins them.
    bool m_storingWaiting = false;
    QTimer m_retry;
};
