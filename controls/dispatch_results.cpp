/*
 * Builds variants by setting the type tag and its matching union member, and passes ownership of
 * them on through setResult.
 */
#include "controls/dispatch_results.h"

#include "platform/automation/qt_variant.h"

namespace portlynx {

VARIANT longValue(std::int32_t value) {
    VARIANT v{};
    v.vt = VT_I4;
    v.u.lVal = value;
    return v;
}

VARIANT shortValue(std::int16_t value) {
    VARIANT v{};
    v.vt = VT_I2;
    v.u.iVal = value;
    return v;
}

VARIANT boolValue(bool value) {
    VARIANT v{};
    v.vt = VT_BOOL;
    v.u.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

VARIANT textValue(const QString& value) {
    VARIANT v{};
    v.vt = VT_BSTR;
    v.u.bstrVal = automation::toBstr(value);
    return v;
}

void setResult(VARIANT* result, VARIANT value) {
    if (result == nullptr) {
        VariantClear(&value);
        return;
    }
    // Frees what the result held, such as a string, so it must already be a valid variant.
    VariantClear(result);
    *result = value;
}

} // namespace portlynx
