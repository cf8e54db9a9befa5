// The typed wrapper over the registered link control: properties by dispatch identifier, run-time
// errors from the control, events as signals.
#include "app/core/comm_control.h"

#include "platform/core/runtime_error.h"
#include "tests/support/controls_registration.h"

#include <gtest/gtest.h>

namespace {

class CommControlTest : public ::testing::Test {
protected:
    // The wrapper creates its control by registered identifier, so the registration has to succeed
    // before the first test constructs one.
    static void SetUpTestSuite() { ASSERT_TRUE(test::registerBuiltControls()); }
};

TEST_F(CommControlTest, PropertiesGoToTheControlAndBack) {
    CommControl comm;
    // These three reads come before any assignment and pin the state of a newly created control.
    EXPECT_EQ(comm.MarkersEndOfFrame(), "\r\n");
    EXPECT_EQ(comm.CommSource(), 0);
    EXPECT_FALSE(comm.CommOpen());
    comm.setNetRemoteHost("127.0.0.1");
    comm.setNetRemotePort(4001);
    // The source is given as text and read back as the number 2; the signal test below passes a
    // plain integer to the same property.
    comm.setCommSource(QStringLiteral("2"));
    comm.setMaxFrameSize(80);
    EXPECT_EQ(comm.NetRemoteHost(), "127.0.0.1");
    EXPECT_EQ(comm.NetRemotePort(), 4001);
    EXPECT_EQ(comm.CommSource(), 2);
    EXPECT_EQ(comm.MaxFrameSize(), 80);
    EXPECT_EQ(comm.InputCount(), 0);
    EXPECT_EQ(comm.InputData(), "");
}

TEST_F(CommControlTest, ASourceTextThatIsNoNumberIsATypeMismatch) {
    CommControl comm;
    try {
        comm.setCommSource(QStringLiteral("x"));
        // Reached when no error is raised. It records the failure and returns, so the handler
        // below is not involved.
        FAIL();
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.number(), 13);
    }
}

TEST_F(CommControlTest, OpeningWithoutSourceStaysClosed) {
    CommControl comm;
    // The refused opening is quiet: an exception here would fail the test, and the property simply
    // reads false afterwards.
    comm.setCommOpen(true);
    EXPECT_FALSE(comm.CommOpen());
}

TEST_F(CommControlTest, EventsArriveAsSignals) {
    CommControl comm;
    std::vector<QString> seen;
    QObject::connect(&comm, &CommControl::CommIsOpen,
                     [&](bool state) { seen.push_back(QStringLiteral("open %1").arg(state)); });
    QObject::connect(&comm, &CommControl::ErrorComm, [&](int number, const QString&, int source) {
        seen.push_back(QStringLiteral("error %1 %2").arg(number).arg(source));
    });
    comm.setCommSource(1);
    // Nothing has been opened, so the state arrives as false and is formatted as 0. Both signals
    // are expected in the list without an event loop running, which means they are delivered
    // during the raising calls.
    comm.RaiseCommState();
    comm.RaiseError(10061, QStringLiteral("refused"), 1);
    EXPECT_EQ(seen, (std::vector<QString>{"open 0", "error 10061 1"}));
}

// Runs without the fixture, since this identifier must fail whether or not the built controls are
// registered. The error comes out of the constructor.
TEST(CommControl, AProgIdNobodyRegisteredCannotBeCreated) {
    try {
        CommControl comm(QStringLiteral("Quorvel_2.Missing"));
        FAIL();
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.number(), 429);
    }
}

} // namespace
