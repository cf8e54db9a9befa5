/*
 * Checks the simulated balance's command protocol by feeding bytes to a protocol object and
 * comparing its replies byte for byte. Most tests use a fixed mass without spread; the last one
 * lets the readings vary and checks their range and their dependence on the seed.
 */
#include "tools/balance-sim/balance_protocol.h"

#include <QByteArrayList>

#include <gtest/gtest.h>

#include <set>

using namespace balance_sim;

namespace {

// Readings that never wander, so every reply is known exactly.
BalanceSettings fixedSettings() {
    BalanceSettings settings;
    settings.mass = 12.5;
    settings.decimals = 2;
    settings.spread = 0;
    return settings;
}

} // namespace

TEST(BalanceProtocol, AnswersEachCommandOfATable) {
    // The fixed reading of 12.50 g as 1250 with two decimals. The expected report comes from the
    // library's own function, so the PRINT case checks that this report is sent, not how it is
    // worded.
    const QByteArray report = calibrationReport({1250, 2}, "g");
    // Commands must match exactly: lower case, a trailing blank or an empty line gives ES, while
    // input without the full CR LF gives no reply yet. The unstable mark appears in the reply to
    // SI but not to S. With errorEvery at 2, the second and fourth readings become ES.
    const struct {
        bool unstable;
        int errorEvery;
        QByteArray received;
        QByteArray replies;
    } cases[] = {
        {false, 0, "SI\r\n", "SI        12.50 g\r\n"},
        {false, 0, "S\r\n", "S        12.50 g\r\n"},
        {true, 0, "SI\r\n", "SI ?      12.50 g\r\n"},
        {true, 0, "S\r\n", "S        12.50 g\r\n"},
        {false, 0, "T\r\n", "\x06\r\n"},
        {false, 0, "C1\r\n", "C1\r\n"},
        {false, 0, "C0\r\n", "C0\r\n"},
        {false, 0, "PRINT\r\n", report},
        {false, 0, "X\r\n", "ES\r\n"},
        {false, 0, "si\r\n", "ES\r\n"},
        {false, 0, "SI \r\n", "ES\r\n"},
        {false, 0, "\r\n", "ES\r\n"},
        {false, 0, "SI", ""},
        {false, 0, "SI\n", ""},
        {false, 0, "T\r\nSI\r\nS", "\x06\r\nSI        12.50 g\r\n"},
        {false, 2, "SI\r\nSI\r\nS\r\nS\r\nT\r\n",
         "SI        12.50 g\r\nES\r\nS        12.50 g\r\nES\r\n\x06\r\n"},
    };
    for (const auto& c : cases) {
        BalanceSettings settings = fixedSettings();
        settings.unstable = c.unstable;
        settings.errorEvery = c.errorEvery;
        // A new protocol for each case keeps unfinished input and the count of readings from
        // reaching the next one.
        BalanceProtocol protocol(settings);
        EXPECT_EQ(protocol.receive(c.received), c.replies) << c.received.constData();
    }
}

TEST(BalanceProtocol, ACommandSplitAcrossReceptionsIsAnsweredOnceComplete) {
    BalanceProtocol protocol(fixedSettings());
    // S is a command too, but without its line end it must wait; here it grows into SI. The T that
    // arrives with the last byte of SI is kept for the next call.
    EXPECT_EQ(protocol.receive("S"), "");
    EXPECT_EQ(protocol.receive("I\r"), "");
    EXPECT_EQ(protocol.receive("\nT"), "SI        12.50 g\r\n");
    EXPECT_EQ(protocol.receive("\r\n"), "\x06\r\n");
}

TEST(BalanceProtocol, ContinuousTransmissionRunsFromC1ToC0) {
    BalanceSettings settings = fixedSettings();
    // The first frame is reading one, the SI reply two and the next frame three, which fails. C1
    // does not count, or the SI reply would have been the error.
    settings.errorEvery = 3;
    BalanceProtocol protocol(settings);
    EXPECT_FALSE(protocol.streaming());
    protocol.receive("C1\r\n");
    EXPECT_TRUE(protocol.streaming());
    EXPECT_EQ(protocol.streamFrame(), "             12.50   g\r\n");
    EXPECT_EQ(protocol.receive("SI\r\n"), "SI        12.50 g\r\n");
    // Readings of both kinds count towards the error reply.
    EXPECT_EQ(protocol.streamFrame(), "ES\r\n");
    protocol.receive("C0\r\n");
    EXPECT_FALSE(protocol.streaming());
}

TEST(BalanceProtocol, AcknowledgementsOfContinuousTransmissionCarryTheirSuffix) {
    BalanceSettings settings = fixedSettings();
    // Only the replies to C1 and C0 carry the suffix; the SI reply after them is unchanged.
    settings.acknowledgementSuffix = " A";
    BalanceProtocol protocol(settings);
    EXPECT_EQ(protocol.receive("C1\r\n"), "C1 A\r\n");
    EXPECT_EQ(protocol.receive("C0\r\nSI\r\n"), "C0 A\r\nSI        12.50 g\r\n");
}

TEST(BalanceProtocol, TellsEachCompleteCommandBeforeAnsweringIt) {
    BalanceProtocol protocol(fixedSettings());
    QByteArrayList told;
    protocol.onCommand([&](const QByteArray& command) { told << command; });
    // The unknown X is reported as well, but the lone C is not until its remaining bytes arrive.
    protocol.receive("C1\r\nX\r\nC");
    EXPECT_EQ(told, QByteArrayList({"C1", "X"}));
    protocol.receive("0\r\n");
    EXPECT_EQ(told, QByteArrayList({"C1", "X", "C0"}));
}

TEST(BalanceProtocol, ASeedGivesTheSameReadingsWithinTheSpread) {
    BalanceSettings settings;
    settings.seed = 7;
    settings.mass = 100;
    settings.decimals = 1;
    // The spread counts steps of the last decimal: 3 with one decimal means 100.0 plus or minus
    // 0.3, which gives seven possible values.
    settings.spread = 3;
    BalanceProtocol first(settings);
    BalanceProtocol second(settings);
    settings.seed = 8;
    BalanceProtocol otherSeed(settings);

    std::set<QByteArray> seen;
    bool otherSeedDiffers = false;
    for (int i = 0; i < 200; ++i) {
        const QByteArray reading = first.receive("SI\r\n");
        EXPECT_EQ(second.receive("SI\r\n"), reading);
        // Single readings of two seeds may agree by chance, so one difference in the whole run is
        // enough.
        otherSeedDiffers = otherSeedDiffers || otherSeed.receive("SI\r\n") != reading;
        seen.insert(reading);
    }
    EXPECT_TRUE(otherSeedDiffers);
    std::set<QByteArray> expected;
    // The mass is padded to ten characters, so 99.7 gets six blanks and 100.0 five.
    for (const char* mass : {"99.7", "99.8", "99.9", "100.0", "100.1", "100.2", "100.3"})
        expected.insert("SI   " + QByteArray(mass).rightJustified(10, ' ') + " g\r\n");
    // Comparing whole sets shows both that no reading left the range and that each value in it
    // turned up.
    EXPECT_EQ(seen, expected);
}
