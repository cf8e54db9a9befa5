/*
 * Answers automation calls on the creatable classes that are not controls. Each constructor hands
 * the ControlObject base an interface name, the GUID found for it in the type library and a
 * ProgID; invokeMember then picks the reply by DISPID, and an unknown one leaves as a thrown
 * InvokeFailure.
 */
#include "controls/class_objects.h"

#include "controls/contract/automation_ids.h"
#include "controls/dispatch_arguments.h"
#include "controls/type_library.h"

namespace portlynx {

namespace {

namespace member = dispid::linkora;

// The name must be one findType knows: its result is dereferenced without a null test.
const IID& interfaceOf(const char* interfaceName) {
    return findType(interfaceName)->guid;
}

} // namespace

LinkoraObject::LinkoraObject()
    : ControlObject("_ILinkora", interfaceOf("_ILinkora"), IID_NULL, "Quorvel_2.ILinkora") {}

void LinkoraObject::invokeMember(DISPID id, WORD flags, const DISPPARAMS* params, VARIANT* result) {
    switch (id) {
    case member::kCommOpen:
        // The put converts its argument and drops it, so a get gives False even after True was
        // put.
        readWrite(
            flags, params, result, [] { return boolValue(false); },
            [](const DispArguments& arguments) { arguments.boolAt(0); });
        return;
    case member::kInputData:
        accessOf(flags, true, false, false);
        // The temporary exists only for its constructor's work on the arguments; nothing is read
        // from it.
        DispArguments(params, 0, 0);
        setResult(result, textValue(QString()));
        return;
    case member::kInputCount:
        accessOf(flags, true, false, false);
        DispArguments(params, 0, 0);
        setResult(result, longValue(0));
        return;
    case member::kOutputData:
        accessOf(flags, false, true, false);
        // The text is converted but kept nowhere, so kInputData stays empty afterwards.
        DispArguments(params, 1, 1).textAt(0);
        return;
    default:
        throw InvokeFailure{DISP_E_MEMBERNOTFOUND};
    }
}

MemberlessObject::MemberlessObject(const char* interfaceName, const char* progId)
    : ControlObject(interfaceName, interfaceOf(interfaceName), IID_NULL, progId) {}

void MemberlessObject::invokeMember(DISPID, WORD, const DISPPARAMS*, VARIANT*) {
    throw InvokeFailure{DISP_E_MEMBERNOTFOUND};
}

} // namespace portlynx
