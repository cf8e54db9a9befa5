#pragma once
// The connection point of one event interface: hosts advise their IDispatch sinks, and the
// control raises events to every sink through IDispatch::Invoke.
#include "platform/automation/automation.h"

#include <utility>
#include <vector>

namespace portlynx {

class ConnectionPoint final : public IConnectionPoint {
public:
    // The point lives inside its container; its reference count is the container's.
    ConnectionPoint(IConnectionPointContainer& container, const IID& events);
    ~ConnectionPoint();
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    const IID& events() const { return m_events; }
    // Raises the event on every sink; arguments stand last to first. A sink's failure is
    // ignored, and a sink that unadvises during the event still gets it this time.
    void fire(DISPID id, std::vector<VARIANT>& argumentsLastToFirst);

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) override;
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;
    HRESULT EnumConnections(void** enumerator) override;

private:
    IConnectionPointContainer& m_container;
    IID m_events;
    std::vector<std::pair<DWORD, IDispatch*>> m_sinks;
    DWORD m_nextCookie = 1;
};

} // namespace portlynx
