// A host that creates "Quorvel_2.CommInfo" by ProgID from the built library and lists
// pseudo-terminal ports through its dispatch identifiers and events.
#include "platform/automation/collection.h"
#include "platform/automation/dispatch_object.h"
#include "platform/automation/qt_variant.h"
#include "platform/automation/record.h"
#include "platform/core/runtime_error.h"
#include "tests/support/controls_registration.h"
#include "tests/support/message_box_capture.h"
#include "tests/support/open_port.h"
#include "tests/support/serial_ports.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using automation::DispatchObject;
using automation::EventSink;
using automation::Record;

// The tests call the control's methods by number. No constant here has the value 0x60030004, and
// the test of bad calls expects DISP_E_MEMBERNOTFOUND for it.
constexpr DISPID kEnumAll = 0x60030000;
constexpr DISPID kSerialExist = 0x60030001;
constexpr DISPID kGetDCBinfo = 0x60030002;
constexpr DISPID kSerialClose = 0x60030003;
constexpr DISPID kGetProperties = 0x60030005;
// The event interface that the fixture's sink is connected to; the control raises its events 1 and
// 2 through it.
constexpr IID kCommInfoEvents = {
    0x5E7F9A00, 0xB13D, 0x4CC4, {0x91, 0xB7, 0xD6, 0x44, 0xE4, 0x33, 0x98, 0xB5}};
// These are compared as text with what guidText returns, so the braces and the capital letters
// must match exactly.
const QString kSimpleInfoId = QStringLiteral("{080303CC-78D4-4820-AA2A-B3D44251D844}");
const QString kCommPropId = QStringLiteral("{7774D458-FB17-4FBC-B384-C437B536B1E0}");
const QString kFlagsId = QStringLiteral("{129B2F01-D3CC-4319-980C-A5BD024CFE3B}");

// A record's bytes with little-endian numbers written at their offsets.
template <typename T> void put(QByteArray& bytes, int offset, T value) {
    // memcpy lets a value stand at any offset, whatever its alignment. The bytes are in the
    // machine's own order, so they are little-endian on a little-endian machine. The offset plus
    // the size of the value must stay within the array.
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The record expected for a port that exists: three 16-bit numbers for port, busy and exist, with
// -1 for true. Port 4 while busy is 0400 ffff ffff. The last number is fixed at -1, so the test of
// absent ports spells out its bytes instead.
QByteArray simpleInfo(std::int16_t port, bool busy) {
    QByteArray bytes(6, '\0');
    put<std::int16_t>(bytes, 0, port);
    put<std::int16_t>(bytes, 2, busy ? -1 : 0);
    put<std::int16_t>(bytes, 4, -1);
    return bytes;
}

struct Found {
    int port;
    bool busy;
    Record prop;
};

class CommInfoObjectTest : public ::testing::Test {
protected:
    // The library has to be registered before the constructor below looks up the ProgID.
    // GoogleTest runs this once, ahead of the suite's first test.
    static void SetUpTestSuite() { ASSERT_TRUE(test::registerBuiltControls()); }

    // The handlers are set before advise, so that no event can arrive without one. ASSERT_TRUE
    // returns from its function and cannot stand in a constructor, so a failed connection is
    // recorded and the test still runs.
    CommInfoObjectTest() : info(DispatchObject::create(QStringLiteral("Quorvel_2.CommInfo"))) {
        sink.on(1, [this](QVariantList& arguments) {
            // value() gives an empty QVariant past the end of the list, so an event with too few
            // arguments is stored as 0, false or a default record and shows up in the comparisons.
            found.push_back({arguments.value(0).toInt(), arguments.value(1).toBool(),
                             arguments.value(2).value<Record>()});
        });
        sink.on(2, [this](QVariantList& arguments) { failures.push_back(arguments); });
        EXPECT_TRUE(sink.advise(info, kCommInfoEvents));
    }

    // A result of another type fails the expectation but does not stop the test: value() then
    // gives a default record, which the caller goes on to compare.
    Record record(DISPID id, const QVariant& argument) const {
        const QVariant result = info.call(id, {argument});
        EXPECT_TRUE(result.canConvert<Record>());
        return result.value<Record>();
    }

    // The raw Boolean of SerialClose: the platform's own result, which a conversion would hide.
    VARIANT_BOOL serialClose(std::int32_t hDev) const {
        automation::Variant handle(hDev);
        DISPPARAMS params{handle.get(), nullptr, 1, 0};
        automation::Variant result;
        EXPECT_EQ(info.dispatch()->Invoke(kSerialClose, &IID_NULL, 0, DISPATCH_METHOD, &params,
                                          result.get(), nullptr, nullptr),
                  S_OK);
        // boolVal is a member of a union and has a meaning only when the type is VT_BOOL, so the
        // type is checked before it is read.
        EXPECT_EQ(result.value().vt, VT_BOOL);
        return result.value().u.boolVal;
    }

    // The members are built in this order and destroyed in reverse: the ports are there before the
    // control and outlast it, and the sink goes before the object it listens to.
    test::SerialPorts ports;
    DispatchObject info;
    EventSink sink;
    std::vector<Found> found;
    std::vector<QVariantList> failures;
};

// The ports are added out of order, and sorted as text 256 would come before 3, so the expected
// sequence shows an order by number. Port 257 exists as well but must not be reported.
TEST_F(CommInfoObjectTest, EnumAllRaisesSerialExistInPortOrderAndReturnsThePortsByKey) {
    for (const int port : {4, 1, 3, 256, 257})
        ports.add(port);
    const win32::HANDLE held = test::openPort(4);
    ASSERT_NE(held, win32::INVALID_HANDLE_VALUE);

    const auto collection = info.call(kEnumAll).value<DispatchObject>();
    // Port 4 has to stay open until EnumAll has returned, or it would be found free.
    win32::CloseHandle(held);

    // The loop below indexes expected by the size of found, so a wrong count must end the test
    // here.
    ASSERT_EQ(found.size(), 4u);
    const std::vector<std::pair<int, bool>> expected = {
        {1, false}, {3, false}, {4, true}, {256, false}};
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(std::make_pair(found[i].port, found[i].busy), expected[i]);
        EXPECT_EQ(automation::guidText(found[i].prop.id), kCommPropId);
        ASSERT_EQ(found[i].prop.data.size(), 64);
        // A free port's properties are read from it; a busy port's are zeroed.
        EXPECT_EQ(found[i].prop.data == QByteArray(64, '\0'), found[i].busy) << found[i].port;
    }
    EXPECT_TRUE(failures.empty());

    ASSERT_NE(collection.dispatch(), nullptr);
    EXPECT_EQ(collection.get(automation::kCollectionCount), QVariant(4));
    // A text index is a key and a number is a position counted from 1. "3" gives port 3, although
    // the third item is port 4; the number 1 gives the first item, which is port 1.
    const struct {
        QVariant index;
        QByteArray record;
    } items[] = {
        {QStringLiteral("3"), simpleInfo(3, false)},
        {QStringLiteral("4"), simpleInfo(4, true)},
        {QStringLiteral("256"), simpleInfo(256, false)},
        {1, simpleInfo(1, false)},
    };
    for (const auto& item : items) {
        const Record entry =
            collection.call(automation::kCollectionItem, {item.index}).value<Record>();
        EXPECT_EQ(automation::guidText(entry.id), kSimpleInfoId);
        EXPECT_EQ(entry.data, item.record) << item.index.toString().toStdString();
    }
    // A key that is not in the collection raises an error instead of returning an empty record.
    EXPECT_THROW(collection.call(automation::kCollectionItem, {QStringLiteral("257")}),
                 rt::RuntimeError);
}

TEST_F(CommInfoObjectTest, EnumAllWithoutPortsReturnsAnEmptyCollection) {
    const auto collection = info.call(kEnumAll).value<DispatchObject>();
    // With nothing to list, the host still gets a real object whose count it can read, not a null
    // reference.
    ASSERT_NE(collection.dispatch(), nullptr);
    EXPECT_EQ(collection.get(automation::kCollectionCount), QVariant(0));
    EXPECT_TRUE(found.empty());
}

TEST_F(CommInfoObjectTest, AHostMayLetGoOfTheControlInsideAnEvent) {
    ports.add(1);
    ports.add(2);
    // This handler stands in for the fixture's. It cuts the event connection and empties info
    // while EnumAll is still running, so the second port can no longer reach the host.
    sink.on(1, [this](QVariantList& arguments) {
        found.push_back({arguments.value(0).toInt(), false, {}});
        sink.unadvise();
        info = DispatchObject();
    });
    // The call goes on after the host's last reference is gone; the object waits for it.
    IDispatch* control = info.dispatch();
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    automation::Variant result;
    // The call goes through the pointer taken beforehand, because info is empty by the time it
    // returns. That pointer holds no reference, so it must not be used after this call.
    ASSERT_EQ(control->Invoke(kEnumAll, &IID_NULL, 0, DISPATCH_METHOD, &none, result.get(), nullptr,
                              nullptr),
              S_OK);
    // One event for two ports shows that the connection ended at the first, while the count of 2
    // below shows that the enumeration still ran to its end.
    EXPECT_EQ(found.size(), 1u);
    const auto collection = automation::toQVariant(result.value()).value<DispatchObject>();
    EXPECT_EQ(collection.get(automation::kCollectionCount), QVariant(2));
    auto canUnload = test::controlsFunction<HRESULT (*)()>("DllCanUnloadNow");
    ASSERT_NE(canUnload, nullptr);
    // S_OK means that the library no longer counts any live object, so the control itself has
    // gone. The collection is still held here, and the answer must not depend on it.
    EXPECT_TRUE(test::waitUntil([&] { return canUnload() == S_OK; }));
}

TEST_F(CommInfoObjectTest, SerialExistOfAnAbsentPortIsQuietAndOtherFailuresRaiseErrMSG) {
    // A link that points at itself cannot be followed.
    ports.link(7, ports.deviceFolder() + "/com7");
    const Record absent = record(kSerialExist, QVariant::fromValue<short>(5));
    EXPECT_EQ(automation::guidText(absent.id), kSimpleInfoId);
    // Port 5 as 0500, then busy and exist both 0. The failing port 7 gives a record of the same
    // form, so only the error event tells a failure from an absence.
    EXPECT_EQ(absent.data, QByteArray::fromHex("050000000000"));
    EXPECT_EQ(record(kSerialExist, 7).data, QByteArray::fromHex("070000000000"));
    EXPECT_TRUE(found.empty());
    // One failure after two calls: the absent port 5 raised none.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].value(0).toInt(), 7);
    EXPECT_EQ(failures[0].value(1), QVariant(31));
    EXPECT_EQ(failures[0].value(2),
              QVariant(QStringLiteral("A device attached to the system is not functioning.")));
}

TEST_F(CommInfoObjectTest, GetDCBinfoSplitsTheFlagWordOfTheHostsHandle) {
    ports.add(1);
    const win32::HANDLE handle = test::openPort(1);
    ASSERT_TRUE(test::setLine(handle));
    win32::DCB dcb{};
    ASSERT_TRUE(win32::GetCommState(handle, &dcb));
    // 0x1011 has bits 0, 4 and 12 set: fBinary, the value 1 in the two bits of fDtrControl, and
    // the value 1 in the two bits of fRtsControl.
    ASSERT_EQ(dcb.fBitFields, 0x00001011u);

    const Record fields = record(kGetDCBinfo, win32::longFromHandle(handle));
    // A set flag becomes a 16-bit -1 and a control value a 32-bit number. Every byte not written
    // here must be zero.
    QByteArray expected(36, '\0');
    put<std::int16_t>(expected, 0, -1); // Binary
    put<std::int32_t>(expected, 8, 1);  // DtrControl
    put<std::int32_t>(expected, 24, 1); // RtsControl
    EXPECT_EQ(automation::guidText(fields.id), kFlagsId);
    EXPECT_EQ(fields.data.toHex(), expected.toHex());

    // The record starts with the packet length, 64, which is 4000 as a little-endian 16-bit
    // number.
    EXPECT_EQ(record(kGetProperties, win32::longFromHandle(handle)).data.left(2),
              QByteArray::fromHex("4000"));
    // The platform's own result for a closed handle, 1, not the automation True.
    EXPECT_EQ(serialClose(win32::longFromHandle(handle)), 1);
    // SerialClose has already closed the host's handle, so the test does not close it again. That
    // the port opens once more shows it was really released.
    const win32::HANDLE again = test::openPort(1);
    EXPECT_NE(again, win32::INVALID_HANDLE_VALUE);
    win32::CloseHandle(again);
}

// A bad handle raises no error: the records keep their identifier and full size, with every byte
// zero.
TEST_F(CommInfoObjectTest, InvalidHandlesGiveZeroedRecordsAndSerialCloseZero) {
    for (const std::int32_t hDev : {-1, 0, 12345}) {
        const Record properties = record(kGetProperties, hDev);
        EXPECT_EQ(automation::guidText(properties.id), kCommPropId);
        EXPECT_EQ(properties.data, QByteArray(64, '\0')) << hDev;
        EXPECT_EQ(record(kGetDCBinfo, hDev).data, QByteArray(36, '\0')) << hDev;
        EXPECT_EQ(serialClose(hDev), 0) << hDev;
    }
}

TEST_F(CommInfoObjectTest, BadCallsFailWithTheirAutomationErrorAndNeverCrash) {
    IDispatch* dispatch = info.dispatch();
    VARIANT argument{};
    argument.vt = VT_BSTR;
    // The test owns this string. It has to live through all the cases and is freed by VariantClear
    // after the loop.
    argument.u.bstrVal = automation::toBstr(QStringLiteral("x"));
    VARIANT large{};
    large.vt = VT_I4;
    // 70000 is above 32767, the largest 16-bit port number, hence DISP_E_OVERFLOW. Where a method
    // takes no arguments, the same value serves as one argument too many.
    large.u.lVal = 70000;
    VARIANT nullReference{};
    nullReference.vt = VT_I4 | VT_BYREF;
    DISPID named = 3;
    DISPPARAMS text{&argument, nullptr, 1, 0};
    DISPPARAMS tooLarge{&large, nullptr, 1, 0};
    DISPPARAMS broken{&nullReference, nullptr, 1, 0};
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // The count promises one argument but there is no array, so the control must check the pointer
    // before it reads.
    DISPPARAMS noArray{nullptr, nullptr, 1, 0};
    DISPPARAMS withName{&large, &named, 1, 1};
    const struct {
        DISPID id;
        WORD flags;
        DISPPARAMS* params;
        HRESULT expected;
    } cases[] = {
        {kEnumAll, DISPATCH_METHOD, nullptr, E_INVALIDARG},
        {kEnumAll, DISPATCH_METHOD, &tooLarge, DISP_E_BADPARAMCOUNT},
        {kEnumAll, DISPATCH_PROPERTYPUT, &none, DISP_E_MEMBERNOTFOUND},
        {kSerialExist, DISPATCH_METHOD, &none, DISP_E_BADPARAMCOUNT},
        {kSerialExist, DISPATCH_METHOD, &text, DISP_E_TYPEMISMATCH},
        {kSerialExist, DISPATCH_METHOD, &tooLarge, DISP_E_OVERFLOW},
        {kSerialExist, DISPATCH_METHOD, &noArray, E_INVALIDARG},
        {kGetDCBinfo, DISPATCH_METHOD, &broken, DISP_E_TYPEMISMATCH},
        {kGetProperties, DISPATCH_METHOD, &withName, DISP_E_PARAMNOTFOUND},
        {0x60030004, DISPATCH_METHOD, &none, DISP_E_MEMBERNOTFOUND},
        {DISPID_ABOUTBOX, DISPATCH_METHOD, &tooLarge, DISP_E_BADPARAMCOUNT},
    };
    for (const auto& c : cases) {
        // A fresh variant for each case, so that VT_EMPTY below shows the failed call left no
        // result behind.
        automation::Variant result;
        EXPECT_EQ(
            dispatch->Invoke(c.id, &IID_NULL, 0, c.flags, c.params, result.get(), nullptr, nullptr),
            c.expected)
            << std::hex << c.id;
        EXPECT_EQ(result.value().vt, VT_EMPTY);
    }
    VariantClear(&argument);
    // The odd casing checks that names are matched without regard to case. It is an array because
    // GetIDsOfNames takes pointers to writable text.
    OLECHAR name[] = u"getdcbINFO";
    OLECHAR* names[] = {name};
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(&IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, kGetDCBinfo);
}

TEST_F(CommInfoObjectTest, AboutShowsTheVersionInABoxTitledWithTheLibrary) {
    test::MessageBoxCapture box;
    // The capture must be in place before the box is raised; otherwise the test ends here.
    ASSERT_TRUE(box.plugged());
    info.call(DISPID_ABOUTBOX);
    EXPECT_EQ(box.style, 0);
    EXPECT_EQ(box.title, QStringLiteral("Linkora"));
    EXPECT_EQ(box.text, QStringLiteral("Version: 2.1.5"));
}

} // namespace
