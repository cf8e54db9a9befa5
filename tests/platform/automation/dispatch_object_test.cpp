// The host-side helpers: failures become run-time errors with the numbers hosts know.
#include "platform/automation/dispatch_object.h"

#include "platform/core/runtime_error.h"

#include <gtest/gtest.h>

#include <new>

namespace {

using automation::DispatchObject;

TEST(DispatchObject, AutomationFailuresMapToRunTimeErrorNumbers) {
    // The first code carries its number in the low word: 0x017C is 380. The others are standard
    // codes, each with a fixed number.
    const std::pair<HRESULT, int> cases[] = {
        {static_cast<HRESULT>(0x800A017C), 380},
        {DISP_E_TYPEMISMATCH, 13},
        {DISP_E_OVERFLOW, 6},
        {DISP_E_MEMBERNOTFOUND, 438},
        {DISP_E_BADPARAMCOUNT, 450},
        {DISP_E_PARAMNOTOPTIONAL, 449},
        {E_FAIL, 440},
    };
    for (const auto& [hr, number] : cases)
        EXPECT_EQ(automation::errorNumberOf(hr), number) << std::hex << hr;
}

// A call on no object throws before anything is invoked; FAIL reports the case where nothing is
// thrown.
TEST(DispatchObject, AnEmptyObjectIsErrorNinetyOne) {
    const DispatchObject nothing;
    try {
        nothing.get(1);
        FAIL();
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.number(), 91);
    }
}

TEST(DispatchObject, AnUnregisteredProgIdCannotBeCreated) {
    try {
        DispatchObject::create(QStringLiteral("No.Such"));
        FAIL();
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.number(), 429);
    }
}

TEST(EventSink, CannotAdviseAnEmptyObjectAndAnswersEveryEvent) {
    automation::EventSink sink;
    // Advising an empty object is reported by the return value, not by an exception.
    EXPECT_FALSE(sink.advise(DispatchObject(), IID_IDispatch));
    int calls = 0;
    // The handler sees the arguments in the order of the call, 1 and then "x", although DISPPARAMS
    // holds them last first.
    sink.on(7, [&](QVariantList& arguments) {
        ++calls;
        EXPECT_EQ(arguments, (QVariantList{1, QStringLiteral("x")}));
        // Writing to the list changes the caller's variable when the argument was passed by
        // reference, so byReference ends as 5.
        arguments[0] = 5;
    });
    LONG byReference = 1;
    VARIANT arguments[2]{};
    arguments[0].vt = VT_BSTR;
    arguments[0].u.bstrVal = SysAllocStringLen(u"x", 1);
    arguments[1].vt = VT_I4 | VT_BYREF;
    arguments[1].u.plVal = &byReference;
    DISPPARAMS params{arguments, nullptr, 2, 0};
    IDispatch* dispatch = sink.dispatch();
    EXPECT_EQ(
        dispatch->Invoke(7, &IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
        S_OK);
    // An event without a handler still succeeds, so a source is not disturbed by events nobody
    // listens to.
    EXPECT_EQ(
        dispatch->Invoke(8, &IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
        S_OK);
    // Two arguments are claimed without an array; the call is refused before the handler runs,
    // which is why calls stays at 1.
    DISPPARAMS broken{nullptr, nullptr, 2, 0};
    EXPECT_EQ(
        dispatch->Invoke(7, &IID_NULL, 0, DISPATCH_METHOD, &broken, nullptr, nullptr, nullptr),
        E_INVALIDARG);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(byReference, 5);
    // Frees the string allocated above, which still belongs to the test after the calls.
    VariantClear(&arguments[0]);
}

// Exceptions must not cross the COM boundary, so Invoke turns them into results: a run-time error
// gives E_UNEXPECTED and bad_alloc gives E_OUTOFMEMORY.
TEST(EventSink, AHandlerThatFailsNeverThrowsIntoTheSourceOfTheEvent) {
    automation::EventSink sink;
    sink.on(1, [](QVariantList&) { rt::raise(rt::kObjectNotSet); });
    sink.on(2, [](QVariantList&) { throw std::bad_alloc(); });
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    IDispatch* dispatch = sink.dispatch();
    // Starts as S_OK so that a call that throws, and so assigns nothing, also fails the comparison
    // after it.
    HRESULT failed = S_OK;
    EXPECT_NO_THROW(failed = dispatch->Invoke(1, &IID_NULL, 0, DISPATCH_METHOD, &none, nullptr,
                                              nullptr, nullptr));
    EXPECT_EQ(failed, E_UNEXPECTED);
    EXPECT_NO_THROW(failed = dispatch->Invoke(2, &IID_NULL, 0, DISPATCH_METHOD, &none, nullptr,
                                              nullptr, nullptr));
    EXPECT_EQ(failed, E_OUTOFMEMORY);
}

} // namespace
