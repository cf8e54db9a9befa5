/*
 * Gives a COM object its lifetime, its late-bound calls and its event source, and leaves the
 * members themselves to invokeMember in the derived class. A host resolves a name with
 * GetIDsOfNames, calls by identifier through Invoke and reaches the event sinks through
 * FindConnectionPoint. Invoke and fire each hold a BusyScope, and Release reads that count through
 * inUse: a last release during a call or event leaves the deletion to the event loop.
 */
#include "controls/control_object.h"

#include "controls/dispatch_arguments.h"
#include "controls/server_objects.h"
#include "controls/type_library.h"
#include "platform/automation/call_boundary.h"
#include "platform/automation/guid_compare.h"
#include "platform/automation/qt_variant.h"
#include "platform/core/runtime_error.h"

#include <QTimer>

namespace portlynx {

// The count starts at 1, so the creator owns the first reference and gives it up with Release.
// Both strings are kept as pointers and must outlive the object.
ControlObject::ControlObject(const char* interfaceName, const IID& interfaceId, const IID& eventsId,
                             const char* progId)
    : m_interfaceName(interfaceName), m_interfaceId(interfaceId), m_progId(progId),
      m_events(*this, eventsId) {
    server::objectCreated();
}

ControlObject::~ControlObject() {
    server::objectDestroyed();
}

HRESULT ControlObject::QueryInterface(REFIID iid, void** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (iid == nullptr)
        return E_INVALIDARG;
    // Both bases derive from IUnknown, so IUnknown is answered through the IDispatch base each
    // time: COM compares these pointers to tell whether two interfaces belong to one object.
    if (*iid == IID_IUnknown || *iid == IID_IDispatch || *iid == m_interfaceId)
        *out = static_cast<IDispatch*>(this);
    else if (*iid == IID_IConnectionPointContainer)
        *out = static_cast<IConnectionPointContainer*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG ControlObject::AddRef() {
    return ++m_references;
}

ULONG ControlObject::Release() {
    // Kept in a local because the member is gone once the object has deleted itself.
    const ULONG left = --m_references;
    if (left == 0) {
        if (inUse())
            deleteWhenIdle();
        else
            delete this;
    }
    return left;
}

void ControlObject::deleteWhenIdle() {
    // A nested message loop may run this while the object is still at work: then it waits for
    // the next turn.
    QTimer::singleShot(0, [this] {
        if (inUse())
            deleteWhenIdle();
        else
            delete this;
    });
}

HRESULT ControlObject::GetTypeInfoCount(UINT* count) {
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT ControlObject::GetTypeInfo(UINT, LCID, void** typeInfo) {
    if (typeInfo != nullptr)
        *typeInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT ControlObject::GetIDsOfNames(REFIID, OLECHAR** names, UINT count, LCID, DISPID* ids) {
    if (names == nullptr || ids == nullptr || count == 0 || names[0] == nullptr)
        return E_INVALIDARG;
    // Only names[0], the member, is looked up; further names are arguments. With count 3 and a
    // known member, ids becomes {memid, -1, -1} and the result is DISP_E_UNKNOWNNAME.
    for (UINT i = 0; i < count; ++i)
        ids[i] = -1;
    return automation::atBoundary([&]() -> HRESULT {
        const QString name = QString::fromUtf16(names[0]);
        const TLIB_TYPE* type = findType(m_interfaceName);
        for (UINT i = 0; i < type->memberCount; ++i) {
            if (name.compare(QLatin1String(type->members[i].name), Qt::CaseInsensitive) == 0) {
                ids[0] = type->members[i].memid;
                return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
            }
        }
        return DISP_E_UNKNOWNNAME;
    });
}

HRESULT ControlObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                              VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) {
    BusyScope busy(*this);
    return automation::atBoundary([&]() -> HRESULT {
        try {
            invokeMember(id, flags, params, result);
            return S_OK;
        } catch (const InvokeFailure& failure) {
            if (argErr != nullptr)
                *argErr = failure.argument;
            return failure.error;
        } catch (const rt::RuntimeError& error) {
            // DISP_E_EXCEPTION sends the caller to excepInfo; the two strings are allocated here
            // and the caller frees them.
            if (excepInfo != nullptr) {
                *excepInfo = EXCEPINFO{};
                excepInfo->scode = AUTO_RUNTIME_ERROR_SCODE(error.number());
                excepInfo->bstrSource = automation::toBstr(QString::fromLatin1(m_progId));
                excepInfo->bstrDescription = automation::toBstr(error.description());
            }
            return DISP_E_EXCEPTION;
        }
    });
}

HRESULT ControlObject::EnumConnectionPoints(void** enumerator) {
    if (enumerator != nullptr)
        *enumerator = nullptr;
    return E_NOTIMPL;
}

HRESULT ControlObject::FindConnectionPoint(REFIID iid, IConnectionPoint** out) {
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    // A class without events has no connection point, not one for the empty identifier.
    if (iid == nullptr || *iid == IID_NULL || !(*iid == m_events.events()))
        return CONNECT_E_NOCONNECTION;
    // The point shares this object's count, so a host that holds only the point keeps the whole
    // object alive.
    m_events.AddRef();
    *out = &m_events;
    return S_OK;
}

void ControlObject::fire(DISPID id, std::vector<VARIANT> argumentsLastToFirst) {
    BusyScope busy(*this);
    m_events.fire(id, argumentsLastToFirst);
    // The sinks share these arguments, so they are cleared only after the last sink has been
    // called.
    for (VARIANT& argument : argumentsLastToFirst)
        VariantClear(&argument);
}

} // namespace portlynx
