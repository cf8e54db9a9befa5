#pragma once
// Reading the arguments of IDispatch::Invoke by position (first to last), converted to the
// member's parameter types; by-reference arguments are read through. A missing or unconvertible
// argument throws InvokeFailure with the automation error and the argument's index.
#include "controls/dispatch_results.h"
#include "platform/automation/automation.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace portlynx {

struct InvokeFailure {
    HRESULT error;
    UINT argument = 0;
};

enum class Access { Get, Put, Method };

// Which way the call uses the member; DISP_E_MEMBERNOTFOUND when the member has no such use.
Access accessOf(WORD flags, bool canGet, bool canPut, bool isMethod);

class DispArguments {
public:
    // Fails with DISP_E_BADPARAMCOUNT unless the count lies between minimum and maximum; named
    // arguments other than the value of a property let are not supported.
    DispArguments(const DISPPARAMS* params, UINT minimum, UINT maximum);

    std::int32_t longAt(UINT index) const;
    std::int16_t shortAt(UINT index) const;
    bool boolAt(UINT index) const;
    QString textAt(UINT index) const;
    // An omitted optional argument (absent, or the error "parameter not found").
    bool missing(UINT index) const;

private:
    VARIANT converted(UINT index, VARTYPE type) const;
    const DISPPARAMS* m_params;
};

// A property the host reads and assigns: read gives the value of a get; store takes the one
// argument of a put.
template <typename Read, typename Store>
void readWrite(WORD flags, const DISPPARAMS* params, VARIANT* result, Read read, Store store) {
    if (accessOf(flags, true, true, false) == Access::Get) {
        DispArguments(params, 0, 0);
        setResult(result, read());
    } else {
        store(DispArguments(params, 1, 1));
    }
}

} // namespace portlynx
