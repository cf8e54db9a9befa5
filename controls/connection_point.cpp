/*
 * Keeps the sinks that want one event interface and passes each fired event to them in the order
 * they were added. Advise stores a sink with a reference and a cookie, and Unadvise or the
 * destructor gives that reference back. Its own lifetime is that of its container.
 */
#include "controls/connection_point.h"

#include "platform/automation/call_boundary.h"
#include "platform/automation/guid_compare.h"

namespace portlynx {

ConnectionPoint::ConnectionPoint(IConnectionPointContainer& container, const IID& events)
    : m_container(container), m_events(events) {}

ConnectionPoint::~ConnectionPoint() {
    for (auto& [cookie, sink] : m_sinks)
        sink->Release();
}

void ConnectionPoint::fire(DISPID id, std::vector<VARIANT>& argumentsLastToFirst) {
    // Events go to a copy of the list, because a handler may call Advise or Unadvise. A sink
    // removed meanwhile still gets this event, held by its extra reference; one added waits for
    // the next.
    std::vector<IDispatch*> sinks;
    // The list is sized before any reference is taken, so taking them cannot fail halfway.
    if (automation::atBoundary([&] {
            sinks.reserve(m_sinks.size());
            return S_OK;
        }) != S_OK)
        return;
    for (auto& [cookie, sink] : m_sinks) {
        sink->AddRef();
        sinks.push_back(sink);
    }
    DISPPARAMS params{argumentsLastToFirst.data(), nullptr,
                      static_cast<UINT>(argumentsLastToFirst.size()), 0};
    // A sink that fails, even by throwing, keeps neither the others from the event nor their
    // references from being given back.
    for (IDispatch* sink : sinks) {
        automation::atBoundary([&] {
            return sink->Invoke(id, &IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                                nullptr);
        });
        sink->Release();
    }
}

HRESULT ConnectionPoint::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (iid == nullptr)
        return E_INVALIDARG;
    if (*iid == IID_IUnknown || *iid == IID_IConnectionPoint) {
        AddRef();
        *out = static_cast<IConnectionPoint*>(this);
        return S_OK;
    }
    return E_NOINTERFACE;
}

// There is no separate count: a reference to the point keeps the container alive.
ULONG ConnectionPoint::AddRef() {
    return m_container.AddRef();
}

ULONG ConnectionPoint::Release() {
    return m_container.Release();
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
    if (iid == nullptr)
        return E_POINTER;
    *iid = m_events;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
    if (out == nullptr)
        return E_POINTER;
    m_container.AddRef();
    *out = &m_container;
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (sink == nullptr || cookie == nullptr)
        return E_POINTER;
    IDispatch* dispatch = nullptr;
    // Asks for the event interface first, then accepts a plain IDispatch, as events are delivered
    // through Invoke alone. The reference obtained here is the one the list keeps.
    if (sink->QueryInterface(&m_events, reinterpret_cast<void**>(&dispatch)) != S_OK &&
        sink->QueryInterface(&IID_IDispatch, reinterpret_cast<void**>(&dispatch)) != S_OK)
        return CONNECT_E_CANNOTCONNECT;
    const HRESULT added = automation::atBoundary([&] {
        m_sinks.emplace_back(m_nextCookie, dispatch);
        return S_OK;
    });
    // The sink was not stored, so its reference is given back; the cookie number is not used up.
    if (added != S_OK) {
        dispatch->Release();
        return added;
    }
    *cookie = m_nextCookie++;
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(DWORD cookie) {
    for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it) {
        if (it->first == cookie) {
            IDispatch* sink = it->second;
            // Taken out before the release, which may run the sink's own code and call back into
            // this list.
            m_sinks.erase(it);
            sink->Release();
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

HRESULT ConnectionPoint::EnumConnections(void** enumerator) {
    if (enumerator != nullptr)
        *enumerator = nullptr;
    return E_NOTIMPL;
}

} // namespace portlynx
