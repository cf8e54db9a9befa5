#pragma once
// The automation object of the communication control: its dispatch interface by dispatch
// identifier, its event connection point and its property bag persistence, around Comm.
#include "controls/comm.h"
#include "controls/control_object.h"
#include "platform/automation/automation.h"

namespace portlynx {

class CommObject final : public ControlObject, public IPersistPropertyBag, private CommEvents {
public:
    explicit CommObject(const TransportFactory& makeTransports);
    ~CommObject();
    CommObject(const CommObject&) = delete;
    CommObject& operator=(const CommObject&) = delete;

    // The control behind the object, for code in the library itself.
    Comm& comm() { return m_comm; }

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT InitNew() override;
    HRESULT Load(IPropertyBag* bag, void* errorLog) override;
    HRESULT Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;

private:
    void invokeMember(DISPID id, WORD flags, const DISPPARAMS* params, VARIANT* result) override;
    bool running() const override { return m_comm.running(); }

    void OnComm(const QByteArray& frameData, std::int32_t framesCount, std::int32_t bufferCount,
                bool& clearFrameData) override;
    void ErrorComm(std::int32_t number, const QString& description, std::int32_t source) override;
    void TimeOut(std::int32_t msTime, std::int32_t countTO) override;
    void CommIsOpen(bool state) override;
    void IncorrectFrames() override;

    Comm m_comm;
};

} // namespace portlynx
