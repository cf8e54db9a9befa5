#pragma once
#include <QByteArray>

#include <cstdint>

namespace balance_sim {

// A mass held as a whole count of its last decimal place, so every frame shows it exactly.
struct Mass {
    std::int64_t digits = 0;
    int decimals = 0;
};

// The mass as signed fixed-point text with "." as decimal point, such as "-12.3456".
QByteArray massText(Mass mass);

// Reply to a reading command: the command, an optional "?" for an unstable reading, the signed
// mass right-aligned, a blank and the unit, such as "SI ?   -12.3456 g" CR LF.
QByteArray readingFrame(const QByteArray& command, bool unstable, Mass mass,
                        const QByteArray& unit);

// Frame of continuous transmission, laid out by position as the receiving side reads it: the
// sign in column 1, an optional "?" in column 2, the magnitude right-aligned in columns 4 to 18
// and the unit right-aligned in the last four columns before CR LF.
QByteArray streamFrame(bool unstable, Mass mass, const QByteArray& unit);

// The calibration report the balance prints: CR LF-ended lines with a lone "D" line (date), an
// ESC "C" line (time) and the degree sign of the DOS code pages (code 248).
QByteArray calibrationReport(Mass reference, const QByteArray& unit);

} // namespace balance_sim
