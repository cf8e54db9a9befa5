// The control's automation object driven the way a host drives it: by dispatch identifier,
// with its events through a connection point, here over test transports.
#include "controls/comm_object.h"
#include "platform/automation/dispatch_object.h"
#include "platform/automation/qt_variant.h"
#include "platform/core/runtime_error.h"
#include "tests/controls/test_link.h"
#include "tests/support/comm_host.h"
#include "tests/support/wait.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

#include <map>
#include <vector>

namespace {

using automation::DispatchObject;
using automation::EventSink;
using namespace test::comm;

// Each test runs against a control built in-process on two test links, one for serial and one for
// TCP. Calls go in through the dispatch wrapper or, where raw codes matter, through invoke.
// Incoming text is placed on the serial link, and what the control raises comes back through the
// sink into the event list as pairs of identifier and arguments. Frames arrive later, so tests
// wait for them, whereas the events of a failed open are there when the call returns.
class CommObjectTest : public ::testing::Test {
protected:
    CommObjectTest() {
        auto* object = new portlynx::CommObject([this](portlynx::CommCallbacks& owner) {
            // The raw pointer is taken before the link is moved into the transports, because the
            // local unique_ptr is empty afterwards.
            auto serialLink = std::make_unique<test::TestLink>(owner, portlynx::Serial);
            serial = serialLink.get();
            return portlynx::Transports{std::move(serialLink),
                                        std::make_unique<test::TestLink>(owner, portlynx::TCP)};
        });
        comm = DispatchObject(static_cast<IDispatch*>(object));
        EXPECT_TRUE(
            test::logCommEvents(sink, comm, events, [this](DISPID id, QVariantList& arguments) {
                // Argument 3 of event 1 is passed by reference: false written here travels back to
                // the control, which then keeps the frame in its buffer.
                if (id == 1 && keepFrames)
                    arguments[3] = false;
            }));
    }

    // Source 2 is the serial link. Opening raises a state event of its own, so the list is cleared
    // to make events[0] the first event a test causes.
    void open() {
        comm.put(kCommSource, 2);
        comm.put(kCommOpen, true);
        events.clear();
    }

    // Calls Invoke directly so that a test sees the HRESULT instead of an exception. Arguments are
    // given last to first, the order DISPPARAMS requires. The helper takes over the variants and
    // clears them, while a result or exception text stays with the caller.
    HRESULT invoke(DISPID id, WORD flags, std::vector<VARIANT> lastToFirst,
                   VARIANT* result = nullptr, EXCEPINFO* exception = nullptr) {
        DISPPARAMS params{lastToFirst.data(), nullptr, static_cast<UINT>(lastToFirst.size()), 0};
        // A property put must name its value argument DISPID_PROPERTYPUT. The variable stands
        // outside the branch because params keeps a pointer to it until Invoke returns.
        DISPID put = DISPID_PROPERTYPUT;
        if (flags == DISPATCH_PROPERTYPUT) {
            params.rgdispidNamedArgs = &put;
            params.cNamedArgs = 1;
        }
        UINT argumentError = 0;
        const HRESULT hr = comm.dispatch()->Invoke(id, &IID_NULL, 0, flags, &params, result,
                                                   exception, &argumentError);
        for (VARIANT& v : lastToFirst)
            VariantClear(&v);
        return hr;
    }

    // Borrowed from the control, which owns the link; it dangles once the control is released.
    test::TestLink* serial = nullptr;
    DispatchObject comm;
    EventSink sink;
    test::CommEvents events;
    bool keepFrames = false;
};

// The arguments are the frame, the frames waiting, the characters waiting and the clear flag:
// "AB\r\n" gives 1 frame and 4 characters. The flag stays true, so the input is empty afterwards.
TEST_F(CommObjectTest, DeliversAFrameAsOnCommWithItsArguments) {
    open();
    serial->incoming = "AB\r\n";
    ASSERT_TRUE(test::waitUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events[0].first, 1);
    EXPECT_EQ(events[0].second, (QVariantList{QStringLiteral("AB\r\n"), 1, 4, true}));
    EXPECT_EQ(comm.get(kInputData), QVariant(QString()));
}

// An uncleared frame is reported again, which is why two events are awaited. The logged flag is
// still true in the second one, since the log holds the arguments as they were before the hook
// changed them.
TEST_F(CommObjectTest, AHostThatSetsClearFrameDataToFalseKeepsTheFrame) {
    open();
    keepFrames = true;
    serial->incoming = "AB\r\n";
    ASSERT_TRUE(test::waitUntil([&] { return events.size() >= 2; }));
    EXPECT_EQ(events[1].second, (QVariantList{QStringLiteral("AB\r\n"), 1, 4, true}));
    keepFrames = false;
    EXPECT_EQ(comm.get(kInputData), QVariant(QStringLiteral("AB\r\n")));
}

// Leaving out the second argument gives a time-out of 1000 ms. Nothing answers on the link, so
// event 3 follows, and the wait gets a limit of 5000 to leave room for that second.
TEST_F(CommObjectTest, OutputDataWithOneArgumentTimesOutAfterOneSecond) {
    open();
    comm.call(kOutputData, {QStringLiteral("S\r\n")});
    ASSERT_TRUE(test::waitUntil([&] { return !events.empty(); }, 5000));
    EXPECT_EQ(events[0], (std::pair<DISPID, QVariantList>{3, {1000, 1}}));
    EXPECT_EQ(serial->sent, QByteArrayList{"S\r\n"});
}

// Each Polish letter becomes one byte, as in Windows-1250: ż is BF, ó is F3, ł is B3 and ć is E6.
// The way back is checked with B3 alone. The expected bytes hold for an ANSI code page that has
// these letters.
TEST_F(CommObjectTest, LinkTextIsSingleByteTextOfTheAnsiCodePage) {
    open();
    comm.call(kOutputData, {QStringLiteral("Zażółć\r\n"), 0});
    ASSERT_EQ(serial->sent.size(), 1);
    EXPECT_EQ(serial->sent[0], QByteArray("Za\xBF\xF3\xB3\xE6\r\n"));
    serial->incoming = "\xB3\r\n";
    ASSERT_TRUE(test::waitUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events[0].second[0], QVariant(QStringLiteral("ł\r\n")));
}

// The wrapper turns the failed call into a RuntimeError carrying the number and description the
// control supplied.
TEST_F(CommObjectTest, ATimeOutOutOfRangeReachesTheHostAsError380) {
    open();
    try {
        comm.call(kOutputData, {QStringLiteral("S\r\n"), 70000});
        FAIL();
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.number(), 380);
        EXPECT_EQ(error.description(), QStringLiteral("Invalid property value"));
    }
    // The text has already gone out when the time-out value is refused, so the error does not mean
    // that nothing was sent.
    EXPECT_EQ(serial->sent.size(), 1);
}

// The closed state (event 4) comes before the error (event 2), whose third argument is the source,
// here 2. The count of two also shows that choosing a source raises nothing.
TEST_F(CommObjectTest, AFailedOpenRaisesCommIsOpenThenErrorComm) {
    serial->failOpen = true;
    comm.put(kCommSource, 2);
    comm.put(kCommOpen, true);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (std::pair<DISPID, QVariantList>{4, {false}}));
    EXPECT_EQ(events[1].first, 2);
    EXPECT_EQ(events[1].second[2], QVariant(2));
    EXPECT_EQ(comm.get(kCommOpen), QVariant(false));
}

// The text "2" is converted to the number 2, and the serial port reads back as a 16-bit value. A
// refused conversion raises error 13 and leaves the former value in place.
TEST_F(CommObjectTest, PropertiesConvertTheirArgumentsOrFailWithTypeMismatch) {
    comm.put(kCommSource, QStringLiteral("2"));
    EXPECT_EQ(comm.get(kCommSource), QVariant(2));
    comm.put(kSerialPort, 3);
    EXPECT_EQ(comm.get(kSerialPort), QVariant::fromValue<short>(3));
    try {
        comm.put(kCommSource, QStringLiteral("x"));
        FAIL();
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.number(), 13);
    }
    EXPECT_EQ(comm.get(kCommSource), QVariant(2));
}

TEST_F(CommObjectTest, EachReadWritePropertyKeepsItsOwnValueAndTakesNoArgumentToRead) {
    const struct {
        DISPID id;
        QVariant value;
    } properties[] = {
        {kMaxFrameSize, 77},
        {kCommSource, 5},
        {kSerialBaudRate, 19200},
        {kNetRemotePort, 4001},
        {kMarkersEndOfFrame, QStringLiteral("#")},
        {kSerialPort, QVariant::fromValue<short>(7)},
        {kNetRemoteHost, QStringLiteral("127.0.0.1")},
    };
    // All values are written before the first is read, so two properties sharing storage or
    // swapped identifiers would show up as a wrong value.
    for (const auto& p : properties)
        comm.put(p.id, p.value);
    for (const auto& p : properties) {
        EXPECT_EQ(comm.get(p.id), p.value) << std::hex << p.id;
        // A read with a surplus argument must fail and leave the result empty. Calling the same
        // identifier purely as a method finds no member.
        VARIANT argument{};
        argument.vt = VT_I4;
        VARIANT result{};
        EXPECT_EQ(invoke(p.id, DISPATCH_PROPERTYGET, {argument}, &result), DISP_E_BADPARAMCOUNT)
            << std::hex << p.id;
        EXPECT_EQ(result.vt, VT_EMPTY);
        EXPECT_EQ(invoke(p.id, DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND) << std::hex << p.id;
    }
}

TEST_F(CommObjectTest, BadInvokeInputReturnsTheAutomationErrorCode) {
    VARIANT result{};
    const auto longValue = [](LONG value) {
        VARIANT v{};
        v.vt = VT_I4;
        v.u.lVal = value;
        return v;
    };
    const auto text = [](const QString& value) { return automation::toVariant(value); };
    EXPECT_EQ(invoke(0x12345, DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(invoke(kMaxFrameSize, DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(invoke(kRaiseCommState, DISPATCH_PROPERTYPUT, {longValue(1)}), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(invoke(kMaxFrameSize, DISPATCH_PROPERTYGET, {longValue(1)}, &result),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(invoke(kOutputData, DISPATCH_METHOD, {}), DISP_E_BADPARAMCOUNT);
    // Read last to first, this is "S", 1, 1: three arguments where at most two are accepted.
    EXPECT_EQ(invoke(kOutputData, DISPATCH_METHOD, {longValue(1), longValue(1), text("S")}),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(invoke(kMaxFrameSize, DISPATCH_PROPERTYPUT, {text("many")}), DISP_E_TYPEMISMATCH);
    // "1e12" is a valid number but lies beyond the 32-bit limit of 2147483647, so it overflows,
    // whereas "many" is no number at all and mismatches.
    EXPECT_EQ(invoke(kMaxFrameSize, DISPATCH_PROPERTYPUT, {text("1e12")}), DISP_E_OVERFLOW);
    VARIANT notANumber{};
    notANumber.vt = VT_R8;
    notANumber.u.dblVal = std::nan("");
    EXPECT_EQ(invoke(kMaxFrameSize, DISPATCH_PROPERTYPUT, {notANumber}), DISP_E_OVERFLOW);
    // This variant refers to itself. Following references without a limit would not end, so the
    // conversion has to give up with a type mismatch.
    VARIANT loop{};
    loop.vt = VT_VARIANT | VT_BYREF;
    loop.u.pvarVal = &loop;
    EXPECT_EQ(invoke(kMaxFrameSize, DISPATCH_PROPERTYPUT, {loop}), DISP_E_TYPEMISMATCH);
    // The refused puts above have left the default of 50 untouched.
    EXPECT_EQ(comm.get(kMaxFrameSize).toInt(), 50);
    VARIANT nullReference{};
    nullReference.vt = VT_I4 | VT_BYREF;
    EXPECT_EQ(invoke(kMaxFrameSize, DISPATCH_PROPERTYPUT, {nullReference}), DISP_E_TYPEMISMATCH);
    VARIANT object{};
    object.vt = VT_DISPATCH;
    EXPECT_EQ(invoke(kNetRemoteHost, DISPATCH_PROPERTYPUT, {object}), DISP_E_TYPEMISMATCH);
    UINT argumentError = 0;
    EXPECT_EQ(comm.dispatch()->Invoke(kMaxFrameSize, &IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr,
                                      &result, nullptr, &argumentError),
              E_INVALIDARG);
    // The count claims two arguments but there is no array, which must be caught before an
    // argument is read.
    DISPPARAMS noArray{nullptr, nullptr, 2, 0};
    EXPECT_EQ(comm.dispatch()->Invoke(kOutputData, &IID_NULL, 0, DISPATCH_METHOD, &noArray, nullptr,
                                      nullptr, nullptr),
              E_INVALIDARG);
    // A run-time error without room for its description still reports the exception.
    EXPECT_EQ(invoke(kRaiseCommState, DISPATCH_METHOD, {}, nullptr, nullptr), DISP_E_EXCEPTION);
    EXPECT_EQ(comm.get(kMaxFrameSize), QVariant(50));
}

// With no source chosen, this call raises run-time error 91. The scode carries it in its low word:
// 0x5B is 91, on top of 0x800A0000. The caller owns the strings and frees them.
TEST_F(CommObjectTest, ARuntimeErrorFillsTheExceptionInformation) {
    EXCEPINFO exception{};
    ASSERT_EQ(invoke(kRaiseCommState, DISPATCH_METHOD, {}, nullptr, &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(static_cast<uint32_t>(exception.scode), 0x800A005Bu);
    EXPECT_EQ(automation::toQString(exception.bstrDescription),
              QStringLiteral("Object variable or With block variable not set"));
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
}

// The lower-case spelling resolves too, so lookup ignores case.
TEST_F(CommObjectTest, NamesResolveToDispatchIdentifiers) {
    OLECHAR name[] = u"markersendofframe";
    OLECHAR* names[] = {name};
    DISPID id = 0;
    ASSERT_EQ(comm.dispatch()->GetIDsOfNames(&IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, kMarkersEndOfFrame);
    OLECHAR unknown[] = u"Nope";
    names[0] = unknown;
    EXPECT_EQ(comm.dispatch()->GetIDsOfNames(&IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
}

// A property bag of a saved instance, as a host keeps it.
class Bag final : public IPropertyBag {
public:
    // The bag lives on the test's stack and does not count references, so it has to outlive the
    // Save or Load call that uses it.
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    // A name that was not saved is reported as a failure. Load has to accept that, since the
    // loading test supplies just two properties and still expects S_OK.
    HRESULT Read(const OLECHAR* name, VARIANT* value, void*) override {
        const auto found = values.find(QString::fromUtf16(name));
        if (found == values.end())
            return E_INVALIDARG;
        *value = automation::toVariant(found->second);
        return S_OK;
    }
    HRESULT Write(const OLECHAR* name, VARIANT* value) override {
        values[QString::fromUtf16(name)] = automation::toQVariant(*value);
        return S_OK;
    }
    std::map<QString, QVariant> values;
};

// Returns a counted reference that the caller must release, or null if the interface is not
// offered.
IPersistPropertyBag* persistOf(const DispatchObject& object) {
    IPersistPropertyBag* persist = nullptr;
    object.dispatch()->QueryInterface(&IID_IPersistPropertyBag, reinterpret_cast<void**>(&persist));
    return persist;
}

// The last argument, 0, asks for changed properties rather than all, so a new control writes
// nothing. After two changes the bag holds exactly those two.
TEST_F(CommObjectTest, SavesOnlyPropertiesThatDifferFromTheirDefaults) {
    IPersistPropertyBag* persist = persistOf(comm);
    ASSERT_NE(persist, nullptr);
    Bag bag;
    ASSERT_EQ(persist->Save(&bag, 1, 0), S_OK);
    EXPECT_TRUE(bag.values.empty());
    comm.put(kMarkersEndOfFrame, QStringLiteral("#"));
    comm.put(kMaxFrameSize, 80);
    ASSERT_EQ(persist->Save(&bag, 1, 0), S_OK);
    EXPECT_EQ(bag.values, (std::map<QString, QVariant>{
                              {QStringLiteral("MarkersEndOfFrame"), QStringLiteral("#")},
                              {QStringLiteral("MaxFrameSize"), 80}}));
    persist->Release();
}

// The empty marker comes back as "\r\n", the same fallback an ordinary put applies, so loading
// does not bypass the setter's rule.
TEST_F(CommObjectTest, LoadingAssignsTheSavedPropertiesThroughTheirLets) {
    IPersistPropertyBag* persist = persistOf(comm);
    Bag bag;
    bag.values = {{QStringLiteral("MarkersEndOfFrame"), QString()},
                  {QStringLiteral("MaxFrameSize"), 20}};
    ASSERT_EQ(persist->Load(&bag, nullptr), S_OK);
    EXPECT_EQ(comm.get(kMarkersEndOfFrame), QVariant(QStringLiteral("\r\n")));
    EXPECT_EQ(comm.get(kMaxFrameSize), QVariant(20));
    persist->Release();
}

// The wrapper's reference goes away while the control is still raising the event, with a second
// frame, "CD\r\n", waiting in the input. The control must survive until its own code has unwound.
TEST_F(CommObjectTest, AHostMayReleaseTheObjectInsideAnEvent) {
    open();
    sink.on(1, [this](QVariantList&) { comm = DispatchObject(); });
    serial->incoming = "AB\r\nCD\r\n";
    ASSERT_TRUE(test::waitUntil([&] { return comm.dispatch() == nullptr; }));
    // Pumping a little longer gives leftover timers or queued calls the chance to run against the
    // released object.
    test::pumpFor(50);
}

TEST_F(CommObjectTest, AHostMayReleaseTheObjectWhileTheControlPumpsMessages) {
    open();
    // The release runs inside the message pump that follows IncorrectFrames, while the
    // control's polling is still at work.
    sink.on(5,
            [this](QVariantList&) { QTimer::singleShot(0, [this] { comm = DispatchObject(); }); });
    // 60 characters without an end marker exceed the default maximum frame size of 50, which
    // raises event 5.
    serial->incoming = QByteArray(60, 'x');
    ASSERT_TRUE(test::waitUntil([&] { return comm.dispatch() == nullptr; }));
    test::pumpFor(50);
}

} // namespace
