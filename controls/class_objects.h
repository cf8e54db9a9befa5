#pragma once
// The creatable classes that are no controls: the transport interface's own class, whose members
// carry no behaviour, and the two classes that only publish the library's types.
#include "controls/control_object.h"

namespace portlynx {

class LinkoraObject final : public ControlObject {
public:
    LinkoraObject();

protected:
    void invokeMember(DISPID id, WORD flags, const DISPPARAMS* params, VARIANT* result) override;
};

// A class without members: every call is DISP_E_MEMBERNOTFOUND.
class MemberlessObject final : public ControlObject {
public:
    // interfaceName and progId live as long as the library.
    MemberlessObject(const char* interfaceName, const char* progId);

protected:
    void invokeMember(DISPID id, WORD flags, const DISPPARAMS* params, VARIANT* result) override;
};

} // namespace portlynx
