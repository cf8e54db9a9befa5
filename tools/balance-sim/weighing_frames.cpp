/*
 * Builds the balance's texts from masses held as whole numbers. The decimal point is put into the
 * digits as text, so no floating-point rounding can alter a reading. The reply and the report take
 * the sign together with the number, while the stream frame puts it in a column of its own.
 */
#include "tools/balance-sim/weighing_frames.h"

namespace balance_sim {

namespace {

constexpr char kEndOfFrame[] = "\r\n";

QByteArray magnitudeText(Mass mass) {
    // Negated as an unsigned number, because the lowest 64-bit value has no positive counterpart
    // in the signed type.
    const std::uint64_t magnitude =
        mass.digits < 0 ? 0 - static_cast<std::uint64_t>(mass.digits) : mass.digits;
    QByteArray digits = QByteArray::number(magnitude);
    if (mass.decimals <= 0)
        return digits;
    // Zeros ensure a digit before the point: 5 with 4 decimals becomes "00005", then "0.0005".
    if (digits.size() <= mass.decimals)
        digits.prepend(QByteArray(mass.decimals - digits.size() + 1, '0'));
    digits.insert(digits.size() - mass.decimals, '.');
    return digits;
}

} // namespace

QByteArray massText(Mass mass) {
    return (mass.digits < 0 ? "-" : "") + magnitudeText(mass);
}

QByteArray readingFrame(const QByteArray& command, bool unstable, Mass mass,
                        const QByteArray& unit) {
    return command + (unstable ? " ?" : "  ") + ' ' + massText(mass).rightJustified(10, ' ') + ' ' +
           unit + kEndOfFrame;
}

QByteArray streamFrame(bool unstable, Mass mass, const QByteArray& unit) {
    return QByteArray(1, mass.digits < 0 ? '-' : ' ') + (unstable ? "? " : "  ") +
           magnitudeText(mass).rightJustified(15, ' ') + unit.rightJustified(4, ' ') + kEndOfFrame;
}

QByteArray calibrationReport(Mass reference, const QByteArray& unit) {
    // The literals with hex escapes are split because C is a hex digit and would be read as part
    // of the escape.
    const QByteArray lines[] = {
        "---- CALIBRATION REPORT ----",
        "D",
        "\x1b"
        "C",
        "Temperature: 21.5 \xf8"
        "C",
        "Reference: " + massText(reference) + ' ' + unit,
        "Deviation: " + massText({1, reference.decimals}) + ' ' + unit,
        "Result: PASSED",
        "----------------------------",
    };
    QByteArray report;
    for (const QByteArray& line : lines)
        report += line + kEndOfFrame;
    return report;
}

} // namespace balance_sim
