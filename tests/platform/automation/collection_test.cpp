// The runtime's read-only collection as a host reads it: by key, by position, and walked.
#include "platform/automation/collection.h"

#include "platform/automation/dispatch_object.h"
#include "platform/automation/qt_variant.h"
#include "platform/core/runtime_error.h"

#include <gtest/gtest.h>

namespace {

using automation::DispatchObject;

// A VT_I4 variant owns no memory, so it needs no VariantClear.
VARIANT number(LONG value) {
    VARIANT v{};
    v.vt = VT_I4;
    v.u.lVal = value;
    return v;
}

// Holds three items whose keys and positions disagree on purpose of the lookups: key "3" is at
// position 2 and gives 30, while position 3 gives "text".
class CollectionTest : public ::testing::Test {
protected:
    CollectionTest()
        : ports(automation::newCollection(
              {{QStringLiteral("1"), number(10)},
               {QStringLiteral("3"), number(30)},
               {QStringLiteral("Ab"), automation::toVariant(QStringLiteral("text"))}})) {}

    // The run-time error number that looking up the index raises, or 0 when the lookup succeeds.
    int errorOf(const QVariant& index) const {
        try {
            ports.call(automation::kCollectionItem, {index});
        } catch (const rt::RuntimeError& error) {
            return error.number();
        }
        return 0;
    }

    // Asks for the enumerator through Invoke, as a host's For Each does. The caller owns the
    // returned reference and has to release it.
    IEnumVARIANT* newEnumerator() const {
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        automation::Variant result;
        EXPECT_EQ(ports.dispatch()->Invoke(automation::kCollectionNewEnum, &IID_NULL, 0,
                                           DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none,
                                           result.get(), nullptr, nullptr),
                  S_OK);
        EXPECT_EQ(result.value().vt, VT_UNKNOWN);
        IEnumVARIANT* enumerator = nullptr;
        // QueryInterface adds a reference of its own, so the enumerator stays valid after result
        // goes out of scope.
        EXPECT_EQ(result.value().u.punkVal->QueryInterface(&IID_IEnumVARIANT,
                                                           reinterpret_cast<void**>(&enumerator)),
                  S_OK);
        return enumerator;
    }

    DispatchObject ports;
};

TEST_F(CollectionTest, ItemsAreFoundByKeyWhateverTheCaseOrByPositionFromOne) {
    EXPECT_EQ(ports.get(automation::kCollectionCount), QVariant(3));
    // The index's type decides the lookup: text is a key, and a number of whatever width, even a
    // double, is a position.
    const struct {
        QVariant index;
        QVariant value;
    } cases[] = {
        {QStringLiteral("3"), 30},
        {QStringLiteral("aB"), QStringLiteral("text")},
        {1, 10},
        {QVariant::fromValue<short>(2), 30},
        {3.0, QStringLiteral("text")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ports.call(automation::kCollectionItem, {c.index}), c.value)
            << c.index.toString().toStdString();
}

TEST_F(CollectionTest, AMissingKeyIsError5AndAPositionOutsideIsError9) {
    // Text "2" is a missing key although position 2 exists, so digits in text do not turn into a
    // position. Valid positions are 1 to 3, which puts 0, 4 and -1 outside.
    const struct {
        QVariant index;
        int error;
    } cases[] = {
        {QStringLiteral("2"), 5}, {QString(), 5}, {0, 9}, {4, 9}, {-1, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.index), c.error) << c.index.toString().toStdString();
}

TEST_F(CollectionTest, TheEnumeratorWalksTheValuesEvenAfterTheCollectionIsGone) {
    IEnumVARIANT* walker = newEnumerator();
    // Drops the fixture's reference to the collection; from here on the walker has to keep the
    // values available itself.
    ports = DispatchObject();
    VARIANT values[3]{};
    ULONG fetched = 0;
    ASSERT_EQ(walker->Next(2, values, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(automation::toQVariant(values[1]), QVariant(30));
    IEnumVARIANT* copy = nullptr;
    // The clone copies the position too: both now stand before the third value.
    ASSERT_EQ(walker->Clone(&copy), S_OK);
    // Three are asked for and one is left, so the call stores that one in values[0], reports 1 and
    // returns S_FALSE.
    EXPECT_EQ(walker->Next(3, values, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(automation::toQVariant(values[0]), QVariant(QStringLiteral("text")));
    EXPECT_EQ(walker->Next(1, values + 2, nullptr), S_FALSE);
    // The clone still yields the third value, although the walker has reached the end.
    EXPECT_EQ(copy->Next(1, values + 2, nullptr), S_OK);
    EXPECT_EQ(automation::toQVariant(values[2]), QVariant(QStringLiteral("text")));
    // The fetched count may be null only when a single value is asked for.
    EXPECT_EQ(walker->Next(2, values, nullptr), E_INVALIDARG);
    ASSERT_EQ(walker->Reset(), S_OK);
    // Skipping exactly to the end succeeds; one step further is S_FALSE.
    EXPECT_EQ(walker->Skip(3), S_OK);
    EXPECT_EQ(walker->Skip(1), S_FALSE);
    // The fetched texts are strings the caller owns, so they are cleared here.
    for (VARIANT& value : values)
        VariantClear(&value);
    copy->Release();
    walker->Release();
}

TEST_F(CollectionTest, BadCallsFailWithoutHarm) {
    IDispatch* dispatch = ports.dispatch();
    VARIANT key = number(1);
    DISPID named = 5;
    DISPPARAMS one{&key, nullptr, 1, 0};
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // Claims one argument but gives no array.
    DISPPARAMS noArray{nullptr, nullptr, 1, 0};
    DISPPARAMS withName{&key, &named, 1, 1};
    // Each row breaks one rule of the call and names the result expected for it. The last row is a
    // correct call with no place for the result, which succeeds.
    const struct {
        DISPID id;
        WORD flags;
        DISPPARAMS* params;
        HRESULT expected;
    } cases[] = {
        {automation::kCollectionItem, DISPATCH_METHOD, nullptr, E_INVALIDARG},
        {automation::kCollectionItem, DISPATCH_METHOD, &noArray, E_INVALIDARG},
        {automation::kCollectionItem, DISPATCH_METHOD, &none, DISP_E_BADPARAMCOUNT},
        {automation::kCollectionItem, DISPATCH_METHOD, &withName, DISP_E_PARAMNOTFOUND},
        {automation::kCollectionItem, DISPATCH_PROPERTYPUT, &one, DISP_E_MEMBERNOTFOUND},
        {automation::kCollectionCount, DISPATCH_PROPERTYGET, &one, DISP_E_BADPARAMCOUNT},
        {1, DISPATCH_METHOD, &one, DISP_E_MEMBERNOTFOUND},
        {automation::kCollectionItem, DISPATCH_METHOD, &one, S_OK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            dispatch->Invoke(c.id, &IID_NULL, 0, c.flags, c.params, nullptr, nullptr, nullptr),
            c.expected)
            << c.id;
    // A writable array, since GetIDsOfNames takes non-const strings. The lower-case spelling is
    // found because names are matched without regard to case.
    OLECHAR name[] = u"count";
    OLECHAR* names[] = {name};
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(&IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, automation::kCollectionCount);
}

} // namespace
