#include "tools/balance-sim/weighing_frames.h"

#include <gtest/gtest.h>

#include <QList>

using namespace balance_sim;

namespace {

const QByteArray kStatusTokens[] = {"SI", "C1",   "C0", "S1",  "S0", "GS", "?",  "[",
                                    "]",  "ST A", "ST", "S A", "S ", "P1", "P2", "P3"};

struct Reading {
    double mass;
    QByteArray unit;
    bool operator==(const Reading&) const = default;
};

// What the receiving side stores from a single frame: status tokens and outer blanks removed, at
// most 30 characters, the unit in the last two characters before CR LF, the mass read with the
// blanks inside it skipped. Gives a negative mass and "REJECTED" as unit when it stores nothing.
Reading acceptedReading(QByteArray frame) {
    for (const QByteArray& token : kStatusTokens)
        frame.replace(token, "");
    frame = frame.trimmed() + "\r\n";
    const QByteArray body = frame.chopped(2);
    const QByteArray unit = body.right(2).trimmed();
    bool unitIsNumber = false;
    unit.toDouble(&unitIsNumber);
    if (frame.size() > 30 || unit.isEmpty() || unitIsNumber)
        return {-1, "REJECTED"};
    QByteArray number = body.left(body.size() - unit.size());
    return {number.replace(" ", "").toDouble(), unit};
}

// What the import after continuous transmission reads from a frame by position: the sign in
// column 1, the magnitude in columns 4 to 18 once "SI" and "?" are gone, the unit in the last
// four columns.
Reading importedReading(const QByteArray& frame) {
    QByteArray s = frame.chopped(2);
    s.replace("SI", "").replace("?", "");
    const double magnitude = s.mid(3, 15).trimmed().toDouble();
    return {frame.startsWith('-') ? -magnitude : magnitude, s.right(4).trimmed()};
}

} // namespace

TEST(WeighingFrames, MassTextIsExactFixedPoint) {
    const struct {
        Mass mass;
        QByteArray text;
    } cases[] = {
        {{1234567, 4}, "123.4567"}, {{-50, 2}, "-0.50"},
        {{5, 3}, "0.005"},          {{-5, 3}, "-0.005"},
        {{0, 2}, "0.00"},           {{42, 0}, "42"},
        {{-42, 0}, "-42"},          {{-100001000000, 6}, "-100001.000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(massText(c.mass), c.text) << c.text.constData();
}

TEST(WeighingFrames, ReadingFramesHaveTheCommandStatusRightAlignedMassAndUnit) {
    EXPECT_EQ(readingFrame("SI", true, {-123456, 4}, "g"), "SI ?   -12.3456 g\r\n");
    EXPECT_EQ(readingFrame("S", false, {50, 2}, "kg"), "S         0.50 kg\r\n");
}

TEST(WeighingFrames, ReadingFramesAreStoredWithTheirMassAndUnit) {
    const struct {
        QByteArray command;
        bool unstable;
        Mass mass;
        QByteArray unit;
        Reading stored;
    } cases[] = {
        {"SI", true, {-123456, 4}, "g", {-12.3456, "g"}},
        {"SI", false, {100000000, 6}, "mg", {100.0, "mg"}},
        {"S", false, {-50, 2}, "kg", {-0.5, "kg"}},
        {"S", false, {1, 0}, "%", {1, "%"}},
        // The widest frame the program's option bounds allow still fits in 30 characters.
        {"SI", true, {-100001000000, 6}, "mg", {-100001.0, "mg"}},
    };
    for (const auto& c : cases) {
        const QByteArray frame = readingFrame(c.command, c.unstable, c.mass, c.unit);
        EXPECT_EQ(acceptedReading(frame), c.stored) << frame.constData();
    }
}

TEST(WeighingFrames, StreamFramesPutSignMagnitudeAndUnitInTheirColumns) {
    EXPECT_EQ(streamFrame(false, {-123456, 4}, "g"), "-          12.3456   g\r\n");
    EXPECT_EQ(streamFrame(true, {50, 2}, "kg"), " ?            0.50  kg\r\n");
}

TEST(WeighingFrames, StreamFramesReadTheSameByPositionAndAsSingleFrames) {
    const struct {
        bool unstable;
        Mass mass;
        QByteArray unit;
        Reading reading;
    } cases[] = {
        {false, {-123456, 4}, "g", {-12.3456, "g"}},
        {true, {-123456, 4}, "g", {-12.3456, "g"}},
        {true, {100001000000, 6}, "mg", {100001.0, "mg"}},
        {false, {7, 0}, "%", {7, "%"}},
    };
    for (const auto& c : cases) {
        const QByteArray frame = streamFrame(c.unstable, c.mass, c.unit);
        EXPECT_EQ(importedReading(frame), c.reading) << frame.constData();
        EXPECT_EQ(acceptedReading(frame), c.reading) << frame.constData();
    }
}

TEST(WeighingFrames, CalibrationReportIsLinesWithDateTimeAndDegreeMarks) {
    const QByteArray report = calibrationReport({2000000, 4}, "g");
    ASSERT_TRUE(report.endsWith("\r\n"));
    const QList<QByteArray> lines = report.chopped(2).split('\n');
    for (const QByteArray& line : lines.first(lines.size() - 1))
        EXPECT_TRUE(line.endsWith('\r')) << line.constData();
    EXPECT_TRUE(report.contains("\r\nD\r\n"));
    EXPECT_TRUE(report.contains("\r\n\x1b"
                                "C\r\n"));
    EXPECT_TRUE(report.contains("\xf8"));
    EXPECT_TRUE(report.contains("Reference: 200.0000 g\r\n"));
}
