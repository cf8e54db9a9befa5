/*
 * Serves a read-only list of keyed values to automation callers and lets them walk it. A caller
 * turns a name into an identifier with GetIDsOfNames, and Invoke passes that identifier to member,
 * which returns a count, a new enumerator or a copy of the item that find picks. Inside, failures
 * travel as exceptions, and Invoke turns them into result codes. The collection and its
 * enumerators share one block of items, while each enumerator keeps its own position.
 */
#include "platform/automation/collection.h"

#include "platform/automation/call_boundary.h"
#include "platform/automation/qt_variant.h"
#include "platform/automation/ref_counted.h"
#include "platform/core/runtime_error.h"

#include <QSharedPointer>

#include <algorithm>

namespace automation {

namespace {

// The values outlive the collection while an enumerator still walks them.
struct Items {
    std::vector<CollectionItem> items;
    // The values are plain VARIANTs, so what they hold is released by hand here. An Items must
    // therefore not be copied: both copies would clear the same values.
    ~Items() {
        for (CollectionItem& item : items)
            VariantClear(&item.value);
    }
};
using SharedItems = QSharedPointer<const Items>;

class Enumerator final : public RefCounted<IEnumVARIANT> {
public:
    Enumerator(SharedItems items, std::size_t position)
        : m_items(std::move(items)), m_position(position) {}

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return answer(iid, {IID_IEnumVARIANT}, out);
    }
    HRESULT Next(ULONG count, VARIANT* values, ULONG* fetched) override {
        // Set before the checks, so a failing call also reports zero values.
        if (fetched != nullptr)
            *fetched = 0;
        if (count > 0 && values == nullptr)
            return E_POINTER;
        // Without a count to report, only one value may be asked for.
        if (fetched == nullptr && count > 1)
            return E_INVALIDARG;
        ULONG done = 0;
        // With three items, position 2 and count 2, one value is copied, done ends at 1 and the
        // result is S_FALSE.
        for (; done < count && m_position < m_items->items.size(); ++done, ++m_position) {
            // The caller's slot may be uninitialised, and VariantCopy clears its destination
            // first, so the slot has to be made empty.
            values[done] = VARIANT{};
            const HRESULT hr = VariantCopy(&values[done], &m_items->items[m_position].value);
            if (hr != S_OK) {
                // On failure the caller owns nothing: the copies already made are cleared and
                // fetched stays zero.
                for (ULONG i = 0; i < done; ++i)
                    VariantClear(&values[i]);
                return hr;
            }
        }
        if (fetched != nullptr)
            *fetched = done;
        return done == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        // The position never passes the size, so this subtraction cannot wrap.
        const std::size_t left = m_items->items.size() - m_position;
        // With five items and position 3, Skip(4) finds two left, stops at 5 and returns S_FALSE.
        m_position += std::min<std::size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        m_position = 0;
        return S_OK;
    }
    // The copy shares the items and starts at the current position; after that the two move
    // independently.
    HRESULT Clone(IEnumVARIANT** copy) override {
        if (copy == nullptr)
            return E_POINTER;
        *copy = new Enumerator(m_items, m_position);
        return S_OK;
    }

private:
    SharedItems m_items;
    std::size_t m_position;
};

// Carries a result code that Invoke returns as it is, without filling in excepInfo.
struct InvokeError {
    HRESULT error;
};

class Collection final : public RefCounted<IDispatch> {
public:
    explicit Collection(std::vector<CollectionItem> items) : m_items(new Items{std::move(items)}) {}

    HRESULT QueryInterface(REFIID iid, void** out) override {
        return answer(iid, {IID_IDispatch}, out);
    }
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (count == nullptr)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, void** typeInfo) override {
        if (typeInfo != nullptr)
            *typeInfo = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID, OLECHAR** names, UINT count, LCID, DISPID* ids) override {
        if (names == nullptr || ids == nullptr || count == 0 || names[0] == nullptr)
            return E_INVALIDARG;
        // Identifiers start as unknown (-1), and the entries after the first stay so, because they
        // stand for argument names and no member has any. Asking for "Item" and "Index" gives 0
        // and -1 with DISP_E_UNKNOWNNAME.
        for (UINT i = 0; i < count; ++i)
            ids[i] = -1;
        static const struct {
            const char* name;
            DISPID id;
        } members[] = {{"Item", kCollectionItem},
                       {"Count", kCollectionCount},
                       {"_NewEnum", kCollectionNewEnum}};
        const QString name = QString::fromUtf16(names[0]);
        for (const auto& member : members) {
            if (name.compare(QLatin1String(member.name), Qt::CaseInsensitive) == 0) {
                ids[0] = member.id;
                return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
            }
        }
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT*) override {
        return atBoundary([&]() -> HRESULT {
        try {
            VARIANT value = member(id, flags, params);
            if (result != nullptr) {
                // The result must be an initialised VARIANT, as its old content is released. The
                // plain assignment then hands over ownership, so value must not be cleared on this
                // path.
                VariantClear(result);
                *result = value;
            } else {
                VariantClear(&value);
            }
            return S_OK;
        } catch (const InvokeError& failure) {
            return failure.error;
        } catch (const rt::RuntimeError& error) {
            // A caller that passes no excepInfo still gets DISP_E_EXCEPTION, but loses the number
            // and the description.
            if (excepInfo != nullptr) {
                *excepInfo = EXCEPINFO{};
                excepInfo->scode = AUTO_RUNTIME_ERROR_SCODE(error.number());
                excepInfo->bstrDescription = toBstr(error.description());
            }
            return DISP_E_EXCEPTION;
        }
        });
    }

private:
    const std::vector<CollectionItem>& items() const { return m_items->items; }

    VARIANT member(DISPID id, WORD flags, const DISPPARAMS* params) const {
        // Property writes carry neither flag and are refused here, which keeps the collection
        // read-only.
        if ((flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) == 0)
            throw InvokeError{DISP_E_MEMBERNOTFOUND};
        if (params == nullptr || (params->cArgs > 0 && params->rgvarg == nullptr))
            throw InvokeError{E_INVALIDARG};
        if (params->cNamedArgs > 0)
            throw InvokeError{DISP_E_PARAMNOTFOUND};
        const UINT expected = id == kCollectionItem ? 1 : 0;
        if (id != kCollectionItem && id != kCollectionCount && id != kCollectionNewEnum)
            throw InvokeError{DISP_E_MEMBERNOTFOUND};
        if (params->cArgs != expected)
            throw InvokeError{DISP_E_BADPARAMCOUNT};
        VARIANT value{};
        if (id == kCollectionCount) {
            value.vt = VT_I4;
            value.u.lVal = static_cast<LONG>(items().size());
        } else if (id == kCollectionNewEnum) {
            value.vt = VT_UNKNOWN;
            // The enumerator's first reference goes to the caller inside the VARIANT.
            value.u.punkVal = new Enumerator(m_items, 0);
        } else {
            // The caller gets its own copy, so clearing the result leaves the shared item intact.
            const HRESULT hr = VariantCopy(&value, &find(params->rgvarg[0]).value);
            if (hr != S_OK)
                throw InvokeError{hr};
        }
        return value;
    }

    // A text finds the item by its key, whatever the case; a number by its position from 1.
    const CollectionItem& find(const VARIANT& index) const {
        VARIANT key{};
        if (VariantChangeType(&key, &index, 0, VT_VARIANT) != S_OK)
            throw InvokeError{DISP_E_TYPEMISMATCH};
        // Text is never read as a position: "2" looks for an item with the key "2".
        if (key.vt == VT_BSTR) {
            const QString text = toQString(key.u.bstrVal);
            // The text is already copied, so the key is cleared before the search, which may leave
            // by return or by exception.
            VariantClear(&key);
            // The search runs in item order, so the first of several equal keys wins.
            for (const CollectionItem& item : items())
                if (item.key.compare(text, Qt::CaseInsensitive) == 0)
                    return item;
            rt::raise(rt::kInvalidProcedureCall);
        }
        VARIANT position{};
        const HRESULT hr = VariantChangeType(&position, &key, 0, VT_I4);
        VariantClear(&key);
        if (hr != S_OK)
            throw InvokeError{hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH};
        // With three items, positions 1 to 3 are valid and 3 reads index 2, while 0 and 4 raise
        // the error.
        if (position.u.lVal < 1 || static_cast<std::size_t>(position.u.lVal) > items().size())
            rt::raise(rt::kSubscriptOutOfRange);
        return items()[static_cast<std::size_t>(position.u.lVal) - 1];
    }

    SharedItems m_items;
};

} // namespace

IDispatch* newCollection(std::vector<CollectionItem> items) {
    return new Collection(std::move(items));
}

} // namespace automation
