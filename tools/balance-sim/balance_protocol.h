#pragma once
#include "tools/balance-sim/weighing_frames.h"

#include <QByteArray>

#include <functional>
#include <optional>
#include <random>

namespace balance_sim {

struct BalanceSettings {
    quint32 seed = 1;
    double mass = 100.0;
    QByteArray unit = "g";
    int decimals = 4;
    // The readings wander up to this many steps of the last decimal place around the mass.
    int spread = 50;
    // Readings carry the unstable mark "?" (replies to "SI" and continuous frames).
    bool unstable = false;
    // Every Nth weighing frame is replaced by the error reply; 0 never.
    int errorEvery = 0;
    // Text after the command in the acknowledgements of "C1" and "C0" (" A" gives "C0 A").
    QByteArray acknowledgementSuffix;
};

// The balance's side of the protocol, independent of the line: CR LF-ended commands in, reply
// frames out. Understood: "SI" (immediate reading), "S" (stable reading), "T" (tare), "C1" and
// "C0" (continuous transmission on and off) and "PRINT" (the print key: calibration report);
// anything else is answered with "ES".
class BalanceProtocol {
public:
    explicit BalanceProtocol(const BalanceSettings& settings);

    // Takes received bytes; returns the replies to every command they complete, in order. An
    // incomplete command waits for the rest of its bytes.
    QByteArray receive(const QByteArray& bytes);
    // Tells each complete command, without its CR LF, before it is answered.
    void onCommand(std::function<void(const QByteArray&)> told) { m_onCommand = std::move(told); }

    // Continuous transmission is on: the line sends streamFrame() at its own rate.
    bool streaming() const { return m_streaming; }
    QByteArray streamFrame();

private:
    QByteArray reply(const QByteArray& command);
    // The next mass of the sequence, or nothing when the error reply's turn has come.
    std::optional<Mass> nextReading();

    BalanceSettings m_settings;
    std::function<void(const QByteArray&)> m_onCommand;
    std::int64_t m_baseDigits;
    std::mt19937 m_random;
    QByteArray m_received;
    bool m_streaming = false;
    int m_weighings = 0;
};

} // namespace balance_sim
