#pragma once
// The automation object of the communication control: its dispatch interface by dispatch
// identifier, its event connection point and its property bag persistence, around Comm.
#include "controls/comm.h"
#include "controls/connection_point.h"
#include "platform/automation/automation.h"

#include <atomic>
#include <vector>

namespace portlynx {

class CommObject final : public IDispatch,
                         public IConnectionPointContainer,
                         public IPersistPropertyBag,
                         private CommEvents {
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

    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, void** typeInfo) override;
    HRESULT GetIDsOfNames(REFIID iid, OLECHAR** names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) override;

    HRESULT EnumConnectionPoints(void** enumerator) override;
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** out) override;

    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT InitNew() override;
    HRESULT Load(IPropertyBag* bag, void* errorLog) override;
    HRESULT Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;

private:
    // Counts the calls and events running now: a host that releases the object meanwhile
    // leaves its deletion to the event loop.
    class BusyScope;
    bool inUse() const { return m_busy > 0 || m_comm.running(); }
    // Deletes the released object from the event loop once nothing of it runs any more.
    void deleteWhenIdle();

    void invokeMember(DISPID id, WORD flags, const DISPPARAMS* params, VARIANT* result);
    void fire(DISPID id, std::vector<VARIANT> argumentsLastToFirst);

    void OnComm(const QByteArray& frameData, std::int32_t framesCount, std::int32_t bufferCount,
                bool& clearFrameData) override;
    void ErrorComm(std::int32_t number, const QString& description, std::int32_t source) override;
    void TimeOut(std::int32_t msTime, std::int32_t countTO) override;
    void CommIsOpen(bool state) override;
    void IncorrectFrames() override;

    std::atomic<ULONG> m_references{1};
    int m_busy = 0;
    ConnectionPoint m_events;
    Comm m_comm;
};

} // namespace portlynx
