#pragma once
// The automation object of the port enumeration control: its dispatch interface by dispatch
// identifier and its event connection point, around CommInfo. Records reach the host as
// records of the type library, identified by their record GUIDs.
#include "controls/comm_info.h"
#include "controls/control_object.h"

namespace portlynx {

class CommInfoObject final : public ControlObject, private CommInfoEvents {
public:
    CommInfoObject();

private:
    void invokeMember(DISPID id, WORD flags, const DISPPARAMS* params, VARIANT* result) override;

    void SerialExist(std::int16_t commPort, bool isBusy, win32::COMMPROP& prop) override;
    void ErrMSG(std::int16_t portNr, std::int32_t errNr, const QString& description) override;

    CommInfo m_info;
};

} // namespace portlynx
