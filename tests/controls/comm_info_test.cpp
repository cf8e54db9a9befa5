/*
 * Calls CommInfo directly, as plain C++, over pseudo-terminal ports that each test sets up. The
 * fixture gives it an event receiver that stores what it is told, so a test can check both the
 * value returned and the events raised on the way. Port probes are tried on absent, free, busy and
 * failing ports. The calls that take a handle get one from a port the test opened itself, or a
 * number that is no open handle.
 */
#include "controls/comm_info.h"

#include "controls/serial_api.h"
#include "platform/serial/comm_api.h"

#include "tests/support/open_port.h"
#include "tests/support/serial_ports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using portlynx::CommInfo;

// Compares every byte, so a value in any field of the structure, a reserved one included, counts
// as not zeroed.
bool isZeroed(const win32::COMMPROP& prop) {
    const win32::COMMPROP zero{};
    return std::memcmp(&prop, &zero, sizeof prop) == 0;
}

class RecordingEvents : public portlynx::CommInfoEvents {
public:
    // The defaulted comparison lets a test compare whole vectors, which checks the number, the
    // order and the contents of the events at once.
    struct Found {
        std::int16_t port;
        bool busy;
        bool zeroed;
        bool operator==(const Found&) const = default;
    };
    struct Failure {
        std::int16_t port;
        std::int32_t number;
        QString description;
        bool operator==(const Failure&) const = default;
    };

    // The properties are reduced to whether they are zero, which is what separates a busy port
    // from a free one in these tests. The structure is passed by reference and is left unchanged.
    void SerialExist(std::int16_t commPort, bool isBusy, win32::COMMPROP& prop) override {
        found.push_back({commPort, isBusy, isZeroed(prop)});
    }
    void ErrMSG(std::int16_t portNr, std::int32_t errNr, const QString& description) override {
        failures.push_back({portNr, errNr, description});
    }

    std::vector<Found> found;
    std::vector<Failure> failures;
};

// SerialAPI needs a receiver for its callbacks; the test that uses it has no interest in them.
class NoContainer : public portlynx::CommCallbacks {
public:
    void RaiseCommState() override {}
    void RaiseError(std::int32_t, const QString&, std::int32_t) override {}
};

// events must be declared before info, which is built with a reference to it and must not outlive
// it.
class CommInfoTest : public ::testing::Test {
protected:
    test::SerialPorts ports;
    RecordingEvents events;
    CommInfo info{events};
};

TEST_F(CommInfoTest, EnumAllReportsEveryPortInOrderFreeOrBusy) {
    ports.add(4);
    ports.add(1);
    ports.add(3);
    ports.add(256);
    ports.add(257);
    const win32::HANDLE held = test::openPort(4);
    ASSERT_NE(held, win32::INVALID_HANDLE_VALUE);

    const portlynx::PortCollection found = info.EnumAll();
    // The handle is closed only after EnumAll, since port 4 has to be busy while it is probed.
    win32::CloseHandle(held);

    // Port 257 was added but is expected neither here nor in the collection. Port 4 is the busy
    // one, and its properties come zeroed.
    const std::vector<RecordingEvents::Found> expectedEvents = {
        {1, false, false}, {3, false, false}, {4, true, true}, {256, false, false}};
    EXPECT_EQ(events.found, expectedEvents);
    EXPECT_TRUE(events.failures.empty());
    ASSERT_EQ(found.size(), 4u);
    const std::vector<QString> keys = {"1", "3", "4", "256"};
    // From here on this name hides the fixture's ports.
    const std::vector<std::int16_t> ports = {1, 3, 4, 256};
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].key, keys[i]);
        EXPECT_EQ(found[i].info.PortNumber, ports[i]);
        EXPECT_EQ(found[i].info.Exist, -1);
        // Busy is -1 for true, as in an automation Boolean, not 1.
        EXPECT_EQ(found[i].info.IsBusy, ports[i] == 4 ? -1 : 0);
    }
}

TEST_F(CommInfoTest, EnumAllWithoutPortsGivesAnEmptyCollection) {
    EXPECT_TRUE(info.EnumAll().empty());
    EXPECT_TRUE(events.found.empty());
}

TEST_F(CommInfoTest, SerialExistTellsAbsentFreeAndBusy) {
    ports.add(2);
    const portlynx::SimpleInfo absent = info.SerialExist(5);
    EXPECT_EQ(absent.PortNumber, 5);
    EXPECT_EQ(absent.Exist, 0);
    EXPECT_EQ(absent.IsBusy, 0);
    // Checked before port 2 is probed, so that the result speaks for the absent port alone.
    EXPECT_TRUE(events.found.empty());

    const portlynx::SimpleInfo free = info.SerialExist(2);
    EXPECT_EQ(free.Exist, -1);
    EXPECT_EQ(free.IsBusy, 0);
    // The probe let the port go again.
    const win32::HANDLE probe = test::openPort(2);
    EXPECT_NE(probe, win32::INVALID_HANDLE_VALUE);
    win32::CloseHandle(probe);
}

// The link that holds the port belongs to the same process as the probe, and the port must still
// count as busy.
TEST_F(CommInfoTest, PortOfTheHostsOwnLinkIsBusy) {
    ports.add(2);
    NoContainer container;
    portlynx::SerialAPI link(container);
    link.SetCommPort(2);
    bool open = true;
    link.SetCommOpen(open);
    // Without an open link the port would be free and the checks below would mean nothing.
    ASSERT_TRUE(link.CommOpen());

    const portlynx::SimpleInfo busy = info.SerialExist(2);
    EXPECT_EQ(busy.Exist, -1);
    EXPECT_EQ(busy.IsBusy, -1);
    const std::vector<RecordingEvents::Found> expected = {{2, true, true}};
    EXPECT_EQ(events.found, expected);
}

TEST_F(CommInfoTest, OtherProbeFailuresAreReportedAsErrMSG) {
    // A link that points at itself cannot be followed.
    ports.link(7, ports.deviceFolder() + "/com7");
    const portlynx::SimpleInfo result = info.SerialExist(7);
    // The result alone looks like that of an absent port; the error event carries the difference.
    EXPECT_EQ(result.Exist, 0);
    EXPECT_TRUE(events.found.empty());
    const std::vector<RecordingEvents::Failure> expected = {
        {7, 31, "A device attached to the system is not functioning."}};
    EXPECT_EQ(events.failures, expected);
}

TEST_F(CommInfoTest, GetDCBinfoSplitsTheFlagWordOfTheHandle) {
    ports.add(1);
    const win32::HANDLE handle = test::openPort(1);
    win32::DCB dcb{};
    // The current state is read first, so that the members BuildCommDCBA does not set keep the
    // port's own values.
    ASSERT_TRUE(win32::GetCommState(handle, &dcb));
    ASSERT_TRUE(win32::BuildCommDCBA("baud=9600 parity=N data=8 stop=1", &dcb));
    ASSERT_TRUE(win32::SetCommState(handle, &dcb));
    // Bits 0, 4 and 12 are set. Fixing the word here means that a wrong field below comes from the
    // split and not from the port's settings.
    ASSERT_EQ(dcb.fBitFields, 0x00001011u);

    const portlynx::DCB_fBitFields fields = info.GetDCBinfo(win32::longFromHandle(handle));
    win32::CloseHandle(handle);
    EXPECT_EQ(fields.Binary, -1);
    EXPECT_EQ(fields.DtrControl, 1);
    EXPECT_EQ(fields.RtsControl, 1);
    // The OR of these fields is 0 only if each one is 0, so a bit that strayed into any of them
    // fails the check.
    EXPECT_EQ(fields.Parity | fields.OutxCtsFlow | fields.OutxDsrFlow | fields.DsrSensitivity |
                  fields.TXContinueOnXoff | fields.OutX | fields.InX | fields.ErrorChar |
                  fields.Null | fields.AbortOnError,
              0);
    EXPECT_EQ(fields.Dummy2, 0);
}

TEST_F(CommInfoTest, InvalidHandlesGiveZeroedResults) {
    // -1 is the value of INVALID_HANDLE_VALUE, 0 is a null handle, and 12345 was not opened by the
    // test.
    for (std::int32_t hDev : {-1, 0, 12345}) {
        const portlynx::DCB_fBitFields fields = info.GetDCBinfo(hDev);
        const portlynx::DCB_fBitFields zero{};
        EXPECT_EQ(std::memcmp(&fields, &zero, sizeof fields), 0) << hDev;
        EXPECT_TRUE(isZeroed(info.GetProperties(hDev))) << hDev;
        EXPECT_EQ(info.SerialClose(hDev), 0) << hDev;
    }
}

TEST_F(CommInfoTest, HandleOfAnOpenPortHasPropertiesAndCloses) {
    ports.add(1);
    const win32::HANDLE handle = test::openPort(1);
    const std::int32_t hDev = win32::longFromHandle(handle);
    EXPECT_EQ(info.GetProperties(hDev).wPacketLength, 64);
    // The result is 1, not the automation True of -1. The handle is closed from here on, and the
    // test must not close it again.
    EXPECT_EQ(info.SerialClose(hDev), 1);
    const win32::HANDLE again = test::openPort(1);
    EXPECT_NE(again, win32::INVALID_HANDLE_VALUE);
    win32::CloseHandle(again);
}

} // namespace
