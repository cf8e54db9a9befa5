// VARIANT lifetime and the conversions between variant types that hosts rely on.
#include "platform/automation/automation.h"
#include "platform/automation/qt_variant.h"

#include <QLocale>

#include <cmath>
#include <limits>

// Overwrites without releasing, so it suits fresh storage or a variant whose contents were already
// released; VariantClear is the one that frees.
void VariantInit(VARIANT* value) {
    if (value != nullptr)
        *value = VARIANT{};
}

HRESULT VariantClear(VARIANT* value) {
    if (value == nullptr)
        return E_INVALIDARG;
    // A by-reference variant points at storage that belongs to someone else, so it is only reset.
    if ((value->vt & VT_BYREF) == 0) {
        switch (value->vt) {
        case VT_BSTR:
            SysFreeString(value->u.bstrVal);
            break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            // IDispatch derives from IUnknown, so both kinds of object can be released through the
            // same union member.
            if (value->u.punkVal != nullptr)
                value->u.punkVal->Release();
            break;
        case VT_RECORD:
            if (value->u.brecVal.pRecInfo != nullptr) {
                // The record must go first: releasing the description may delete the object that
                // knows how to free the bytes.
                value->u.brecVal.pRecInfo->RecordDestroy(value->u.brecVal.pvRecord);
                value->u.brecVal.pRecInfo->Release();
            }
            break;
        default:
            break;
        }
    }
    // Leaves the variant empty, so clearing it a second time releases nothing twice.
    VariantInit(value);
    return S_OK;
}

// Builds the copy in a local first, so a record that cannot be duplicated leaves the target as it
// was. Texts and record bytes are duplicated, objects and record descriptions gain a reference,
// and a by-reference variant is copied as it stands and still points at the same storage.
HRESULT VariantCopy(VARIANT* to, const VARIANT* from) {
    if (to == nullptr || from == nullptr)
        return E_INVALIDARG;
    VARIANT copy = *from;
    if ((from->vt & VT_BYREF) == 0) {
        switch (from->vt) {
        case VT_BSTR:
            // Copies by stored length rather than up to the first zero, so embedded zero
            // characters survive.
            copy.u.bstrVal =
                from->u.bstrVal == nullptr
                    ? nullptr
                    : SysAllocStringLen(from->u.bstrVal, SysStringLen(from->u.bstrVal));
            break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            if (copy.u.punkVal != nullptr)
                copy.u.punkVal->AddRef();
            break;
        case VT_RECORD:
            if (from->u.brecVal.pRecInfo != nullptr) {
                void* data = nullptr;
                const HRESULT hr =
                    from->u.brecVal.pRecInfo->RecordCreateCopy(from->u.brecVal.pvRecord, &data);
                if (hr < 0)
                    return hr;
                copy.u.brecVal.pvRecord = data;
                // Counted only once the bytes exist; the early return above would otherwise leave
                // a reference nobody releases.
                copy.u.brecVal.pRecInfo->AddRef();
            }
            break;
        default:
            break;
        }
    }
    if (to != from)
        VariantClear(to);
    *to = copy;
    return S_OK;
}

namespace {

// The value a by-reference variant refers to, as a by-value variant that borrows its contents.
bool dereference(const VARIANT& source, VARIANT& value) {
    // The result shares texts and objects with the source without a reference of its own, so it
    // must not be passed to VariantClear.
    if ((source.vt & VT_BYREF) == 0) {
        value = source;
        return true;
    }
    if (source.u.byref == nullptr)
        return false;
    value = VARIANT{};
    value.vt = source.vt & ~VT_BYREF;
    switch (value.vt) {
    case VT_I2:
        value.u.iVal = *source.u.piVal;
        break;
    case VT_I4:
        value.u.lVal = *source.u.plVal;
        break;
    case VT_R4:
        value.u.fltVal = *source.u.pfltVal;
        break;
    case VT_R8:
        value.u.dblVal = *source.u.pdblVal;
        break;
    case VT_CY:
        value.u.cyVal = *source.u.pcyVal;
        break;
    case VT_DATE:
        value.u.date = *source.u.pdate;
        break;
    case VT_BSTR:
        value.u.bstrVal = *source.u.pbstrVal;
        break;
    case VT_BOOL:
        value.u.boolVal = *source.u.pboolVal;
        break;
    case VT_ERROR:
        value.u.scode = *source.u.pscode;
        break;
    case VT_UI1:
        value.u.bVal = *static_cast<uint8_t*>(source.u.byref);
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        value.u.punkVal = *source.u.ppunkVal;
        break;
    case VT_VARIANT:
        // A reference to a variant that is itself a reference to a variant could loop forever.
        if (source.u.pvarVal->vt == (VT_VARIANT | VT_BYREF))
            return false;
        // Recurses at most once, since the check above has ruled out a further reference to a
        // variant; a reference to a variant that refers to a VT_I4 still resolves.
        return dereference(*source.u.pvarVal, value);
    default:
        // Types without a case, by-reference records among them, cannot be read through a
        // reference here.
        return false;
    }
    return true;
}

// A number of the variant; false when it holds none (type mismatch).
HRESULT toNumber(const VARIANT& value, double& number) {
    switch (value.vt) {
    case VT_EMPTY:
        number = 0;
        return S_OK;
    case VT_I2:
        number = value.u.iVal;
        return S_OK;
    case VT_I4:
        number = value.u.lVal;
        return S_OK;
    case VT_R4:
        number = value.u.fltVal;
        return S_OK;
    case VT_R8:
        number = value.u.dblVal;
        return S_OK;
    case VT_CY:
        // Currency is a whole count of ten-thousandths: 15000 reads as 1.5.
        number = static_cast<double>(value.u.cyVal) / 10000.0;
        return S_OK;
    case VT_DATE:
        number = value.u.date;
        return S_OK;
    case VT_BOOL:
        // True counts as -1, matching VARIANT_TRUE, which has all its bits set.
        number = value.u.boolVal != 0 ? -1 : 0;
        return S_OK;
    case VT_UI1:
        number = value.u.bVal;
        return S_OK;
    case VT_BSTR: {
        const QString text = automation::toQString(value.u.bstrVal).trimmed();
        if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
            number = -1;
            return S_OK;
        }
        if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) {
            number = 0;
            return S_OK;
        }
        bool ok = false;
        // Tries the user's number format first and the C format second, so where the comma is the
        // decimal mark "1,5" reads as 1.5, and a text the locale rejects gets another chance.
        number = QLocale::system().toDouble(text, &ok);
        if (!ok)
            number = QLocale::c().toDouble(text, &ok);
        // QLocale also accepts texts such as "inf" and "nan"; these are refused as no number.
        return ok && std::isfinite(number) ? S_OK : DISP_E_TYPEMISMATCH;
    }
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

// Rounds half to even into the range, as whole-number conversions do.
template <typename T> HRESULT toWhole(double number, T& result) {
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The range test comes after
    // rounding, so for a 16-bit result 32767.4 fits, while 32767.5 becomes 32768 and overflows.
    const double rounded = std::nearbyint(number);
    // Written so NaN fails too; the bound above is exclusive, since the largest 64-bit value
    // reads as the next power of two once it is a double.
    if (!(rounded >= static_cast<double>(std::numeric_limits<T>::min()) &&
          rounded < static_cast<double>(std::numeric_limits<T>::max()) + 1.0))
        return DISP_E_OVERFLOW;
    result = static_cast<T>(rounded);
    return S_OK;
}

// Ignores toNumber's result, so the caller must first make sure the value is a bool or reads as a
// number.
QString toText(const VARIANT& value) {
    switch (value.vt) {
    case VT_BOOL:
        return value.u.boolVal != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case VT_I2:
        return QString::number(value.u.iVal);
    case VT_I4:
        return QString::number(value.u.lVal);
    case VT_UI1:
        return QString::number(value.u.bVal);
    default: {
        double number = 0;
        toNumber(value, number);
        QLocale locale = QLocale::system();
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        // Fifteen significant digits hide binary noise: 0.30000000000000004 comes out as 0.3, with
        // the locale's decimal mark.
        return locale.toString(number, 'g', 15);
    }
    }
}

// Expects a value already dereferenced and gives a result that owns its contents. The type is set
// before the conversion is known to work, so after a failure the result must be cleared, not used.
HRESULT convert(const VARIANT& value, VARTYPE type, VARIANT& result) {
    result = VARIANT{};
    result.vt = type;
    if (type == VT_BSTR) {
        if (value.vt == VT_BSTR) {
            result.u.bstrVal = SysAllocStringLen(value.u.bstrVal, SysStringLen(value.u.bstrVal));
            return S_OK;
        }
        double ignored = 0;
        // Bools skip the test because toText spells them as words; for the rest the test keeps
        // toText from printing 0 for something that is no number.
        if (value.vt != VT_BOOL && toNumber(value, ignored) != S_OK)
            return DISP_E_TYPEMISMATCH;
        result.u.bstrVal = automation::toBstr(toText(value));
        return S_OK;
    }
    // Nothing converts to or from these types, not even one object type to the other; an equal
    // type is copied, which takes a reference on an object.
    if (type == VT_DISPATCH || type == VT_UNKNOWN || type == VT_EMPTY || type == VT_ERROR) {
        if (value.vt != type)
            return DISP_E_TYPEMISMATCH;
        return VariantCopy(&result, &value);
    }
    // The remaining targets all go through a double, so a text such as "12" reaches VT_I4 by way
    // of 12.0.
    double number = 0;
    const HRESULT hr = toNumber(value, number);
    if (hr != S_OK)
        return hr;
    switch (type) {
    case VT_I2:
        return toWhole(number, result.u.iVal);
    case VT_I4:
        return toWhole(number, result.u.lVal);
    case VT_UI1:
        return toWhole(number, result.u.bVal);
    case VT_R4:
        // Casting a double beyond the float range is undefined, so it is refused first.
        if (std::fabs(number) > std::numeric_limits<float>::max())
            return DISP_E_OVERFLOW;
        result.u.fltVal = static_cast<float>(number);
        return S_OK;
    case VT_R8:
        result.u.dblVal = number;
        return S_OK;
    case VT_DATE:
        result.u.date = number;
        return S_OK;
    case VT_CY:
        // Scaled before rounding, so four decimals remain: 1.23456 becomes 12345.6, then 12346,
        // which stands for 1.2346.
        return toWhole(number * 10000.0, result.u.cyVal);
    case VT_BOOL:
        // Any number other than zero is true, so 0.5 is not rounded down to false.
        result.u.boolVal = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    default:
        return DISP_E_BADVARTYPE;
    }
}

} // namespace

// Source and target may be the same variant: the result is finished separately, and the target is
// cleared only after success. On failure the target keeps its old value.
HRESULT VariantChangeType(VARIANT* target, const VARIANT* source, WORD /*flags*/, VARTYPE type) {
    if (target == nullptr || source == nullptr)
        return E_INVALIDARG;
    VARIANT value{};
    if (!dereference(*source, value))
        return DISP_E_BADVARTYPE;
    VARIANT result{};
    // Asking for VT_VARIANT changes no type; it yields an owned by-value copy of what the source
    // refers to.
    const HRESULT hr =
        type == VT_VARIANT ? VariantCopy(&result, &value) : convert(value, type, result);
    if (hr != S_OK) {
        VariantClear(&result);
        return hr;
    }
    VariantClear(target);
    *target = result;
    return S_OK;
}
