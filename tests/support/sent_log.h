#pragma once
// The simulated balance's log of streamed frames (--sent-log): the moment each frame left, in
// nanoseconds of the system's monotonic clock, which std::chrono::steady_clock reads too.
#include <QString>

#include <vector>

namespace test {

// Now, in nanoseconds of the clock the log reads.
qint64 nowNs();

// The moments in the order the frames left; none when the log cannot be read.
std::vector<qint64> sentTimes(const QString& log);

// How many periods between the first frame and the last went without a frame: the balance was
// held up and skipped them.
int periodsSkipped(const std::vector<qint64>& sent, qint64 periodNs);

// The earliest a receiver that hands over at most one frame per 10 ms tick can deliver each
// frame: none before it left, each a tick after the one before; frames that left while the
// receiver's thread was held (from heldFrom until heldUntil) all as the hold ends, for the ticks
// missed then are made up. Frames that left together are spread out one a tick.
std::vector<qint64> earliestOneATick(const std::vector<qint64>& sent, qint64 heldFrom = 0,
                                     qint64 heldUntil = 0);

} // namespace test
