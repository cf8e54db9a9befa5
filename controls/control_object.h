#pragma once
// What the library's control objects share: the reference count, with the deletion of a
// released object put off while a call or an event of it runs; IDispatch by dispatch identifier
// with the member names of its default interface in the type library; the connection point of
// its event interface.
#include "controls/connection_point.h"
#include "platform/automation/automation.h"

#include <atomic>
#include <vector>

namespace portlynx {

class ControlObject : public IDispatch, public IConnectionPointContainer {
public:
    // The names come from the type library; run-time errors name the ProgID as their source.
    ControlObject(const char* interfaceName, const IID& interfaceId, const IID& eventsId,
                  const char* progId);
    virtual ~ControlObject();
    ControlObject(const ControlObject&) = delete;
    ControlObject& operator=(const ControlObject&) = delete;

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

protected:
    // Counts the calls and events running now: a host that releases the object meanwhile
    // leaves its deletion to the event loop.
    class BusyScope {
    public:
        explicit BusyScope(ControlObject& object) : m_object(object) { ++m_object.m_busy; }
        ~BusyScope() { --m_object.m_busy; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        ControlObject& m_object;
    };

    // Runs one member; it throws InvokeFailure or rt::RuntimeError to fail the call.
    virtual void invokeMember(DISPID id, WORD flags, const DISPPARAMS* params, VARIANT* result) = 0;
    // Work of the object that goes on between calls (a timer of the control).
    virtual bool running() const { return false; }
    // Raises the event on every advised sink, then clears the arguments.
    void fire(DISPID id, std::vector<VARIANT> argumentsLastToFirst);

private:
    bool inUse() const { return m_busy > 0 || running(); }
    // Deletes the released object from the event loop once nothing of it runs any more.
    void deleteWhenIdle();

    const char* m_interfaceName;
    IID m_interfaceId;
    const char* m_progId;
    std::atomic<ULONG> m_references{1};
    int m_busy = 0;
    ConnectionPoint m_events;
};

} // namespace portlynx
