/*
 * Checks and converts what a host passes to Invoke. accessOf picks the use of a member from the
 * call flags, the DispArguments constructor validates the parameter block once, and the typed
 * readers then go through converted, which relies on those checks. Failures leave as
 * InvokeFailure.
 */
#include "controls/dispatch_arguments.h"

#include "platform/automation/qt_variant.h"

namespace portlynx {

Access accessOf(WORD flags, bool canGet, bool canPut, bool isMethod) {
    // The order decides when a call carries several flags: with DISPATCH_METHOD and
    // DISPATCH_PROPERTYGET both set, a method is called and a readable property is read.
    if (isMethod && (flags & DISPATCH_METHOD) != 0)
        return Access::Method;
    if (canGet && (flags & DISPATCH_PROPERTYGET) != 0)
        return Access::Get;
    if (canPut && (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0)
        return Access::Put;
    throw InvokeFailure{DISP_E_MEMBERNOTFOUND};
}

DispArguments::DispArguments(const DISPPARAMS* params, UINT minimum, UINT maximum)
    : m_params(params) {
    if (params == nullptr || (params->cArgs > 0 && params->rgvarg == nullptr) ||
        (params->cNamedArgs > 0 && params->rgdispidNamedArgs == nullptr))
        throw InvokeFailure{E_INVALIDARG};
    if (params->cNamedArgs > 1 ||
        (params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))
        throw InvokeFailure{DISP_E_PARAMNOTFOUND};
    if (params->cArgs < minimum || params->cArgs > maximum)
        throw InvokeFailure{DISP_E_BADPARAMCOUNT};
}

bool DispArguments::missing(UINT index) const {
    if (index >= m_params->cArgs)
        return true;
    // Invoke stores arguments last to first: of three, index 0 is rgvarg[2].
    const VARIANT& value = m_params->rgvarg[m_params->cArgs - 1 - index];
    return value.vt == VT_ERROR && value.u.scode == DISP_E_PARAMNOTFOUND;
}

VARIANT DispArguments::converted(UINT index, VARTYPE type) const {
    // Also stops an index at or past cArgs, for which the unsigned subtraction below would wrap.
    if (missing(index))
        throw InvokeFailure{DISP_E_PARAMNOTOPTIONAL, index};
    VARIANT result{};
    const HRESULT hr =
        VariantChangeType(&result, &m_params->rgvarg[m_params->cArgs - 1 - index], 0, type);
    if (hr != S_OK)
        throw InvokeFailure{hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH,
                            m_params->cArgs - 1 - index};
    return result;
}

std::int32_t DispArguments::longAt(UINT index) const {
    return converted(index, VT_I4).u.lVal;
}

std::int16_t DispArguments::shortAt(UINT index) const {
    return converted(index, VT_I2).u.iVal;
}

bool DispArguments::boolAt(UINT index) const {
    return converted(index, VT_BOOL).u.boolVal != 0;
}

QString DispArguments::textAt(UINT index) const {
    // The converted variant owns its string, so the text is read before VariantClear frees it.
    VARIANT value = converted(index, VT_BSTR);
    const QString text = automation::toQString(value.u.bstrVal);
    VariantClear(&value);
    return text;
}

} // namespace portlynx
