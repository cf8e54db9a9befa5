/*
 * Lets a Qt host call automation objects and receive their events. The get, put and call methods
 * of DispatchObject all go through invoke, which converts the arguments, makes the call and raises
 * failures as run-time errors numbered by errorNumberOf. For events, EventSink manages the
 * connection, and its reference-counted Sink is what the source calls. The Sink runs the handler
 * stored for the event and writes changed by-reference arguments back.
 */
#include "platform/automation/dispatch_object.h"

#include "platform/automation/call_boundary.h"
#include "platform/automation/qt_variant.h"
#include "platform/automation/ref_counted.h"
#include "platform/core/runtime_error.h"

#include <utility>
#include <vector>

namespace automation {

namespace {

constexpr int kCannotCreateObject = 429;
constexpr int kMemberNotFound = 438;
constexpr int kArgumentNotOptional = 449;
constexpr int kWrongArgumentCount = 450;

} // namespace

int errorNumberOf(HRESULT hr) {
    // Codes that start with 0x800A carry a run-time error number in their low 16 bits: 0x800A01B6
    // gives 438.
    if ((static_cast<uint32_t>(hr) & 0xFFFF0000u) == 0x800A0000u)
        return static_cast<int>(hr & 0xFFFF);
    switch (hr) {
    case DISP_E_TYPEMISMATCH:
        return rt::kTypeMismatch;
    case DISP_E_OVERFLOW:
        return rt::kOverflow;
    case DISP_E_MEMBERNOTFOUND:
    case DISP_E_UNKNOWNNAME:
        return kMemberNotFound;
    case DISP_E_PARAMNOTOPTIONAL:
        return kArgumentNotOptional;
    case DISP_E_BADPARAMCOUNT:
        return kWrongArgumentCount;
    default:
        return rt::kAutomationError;
    }
}

DispatchObject::DispatchObject(const DispatchObject& other) : m_dispatch(other.m_dispatch) {
    if (m_dispatch != nullptr)
        m_dispatch->AddRef();
}

// The argument is already a copy with its own reference. After the swap its destructor releases
// the old interface, so self-assignment also works.
DispatchObject& DispatchObject::operator=(DispatchObject other) {
    std::swap(m_dispatch, other.m_dispatch);
    return *this;
}

DispatchObject::~DispatchObject() {
    if (m_dispatch != nullptr)
        m_dispatch->Release();
}

DispatchObject DispatchObject::create(const QString& progId) {
    CLSID clsid{};
    IDispatch* dispatch = nullptr;
    // The order matters: the class identifier is filled in before CoCreateInstance reads it, and a
    // failed lookup skips the creation.
    if (CLSIDFromProgID(reinterpret_cast<const OLECHAR*>(progId.utf16()), &clsid) != S_OK ||
        CoCreateInstance(&clsid, nullptr, CLSCTX_INPROC_SERVER, &IID_IDispatch,
                         reinterpret_cast<void**>(&dispatch)) != S_OK)
        rt::raise(kCannotCreateObject, QStringLiteral("ActiveX component can't create object"));
    return DispatchObject(dispatch);
}

QVariant DispatchObject::get(DISPID id) const {
    return invoke(id, DISPATCH_PROPERTYGET, {});
}

void DispatchObject::put(DISPID id, const QVariant& value) const {
    invoke(id, DISPATCH_PROPERTYPUT, {value});
}

QVariant DispatchObject::call(DISPID id, const QVariantList& arguments) const {
    // Both flags are passed because the caller need not know whether the member is a method or a
    // property with arguments.
    return invoke(id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, arguments);
}

QVariant DispatchObject::invoke(DISPID id, WORD flags, const QVariantList& arguments) const {
    if (m_dispatch == nullptr)
        rt::raise(rt::kObjectNotSet);
    std::vector<VARIANT> values;
    // DISPPARAMS holds arguments last to first, so for a, b, c the element rgvarg[0] is c.
    for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument)
        values.push_back(toVariant(*argument));
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{values.data(), nullptr, static_cast<UINT>(values.size()), 0};
    // Automation expects the new value of a property to be a named argument with the identifier
    // DISPID_PROPERTYPUT.
    if (flags == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    Variant result;
    EXCEPINFO exception{};
    UINT argumentError = 0;
    const HRESULT hr = m_dispatch->Invoke(id, &IID_NULL, 0, flags, &params, result.get(),
                                          &exception, &argumentError);
    // The converted arguments belong to this method and are cleared before any error is raised,
    // since raising skips the rest.
    for (VARIANT& value : values)
        VariantClear(&value);
    // The texts are copied and the originals freed whatever the outcome. The structure starts
    // zeroed, so strings the object did not set are null, which SysFreeString accepts.
    const QString description = toQString(exception.bstrDescription);
    const QString source = toQString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrHelpFile);
    // This code is negative too, so it is tested before the general case, which would drop the
    // description and source.
    if (hr == DISP_E_EXCEPTION)
        rt::raise(errorNumberOf(exception.scode != 0 ? exception.scode : exception.wCode),
                  description, source);
    if (hr < 0)
        rt::raise(errorNumberOf(hr));
    return toQVariant(result.value());
}

// The sink object the source holds; it outlives the EventSink when the source keeps it.
class EventSink::Sink final : public RefCounted<IDispatch> {
public:
    std::map<DISPID, Handler> handlers;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        // A source usually asks its sink for the event interface itself, so the sink answers to
        // that identifier as well as to IDispatch.
        return answer(iid, {IID_IDispatch, m_events}, out);
    }
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (count == nullptr)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, OLECHAR**, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                   UINT*) override {
        // A handler's failure stays on the host's side.
        return atBoundary([&] { return handle(id, params); });
    }
    void setEvents(const IID& events) { m_events = events; }

private:
    HRESULT handle(DISPID id, DISPPARAMS* params) {
        const auto found = handlers.find(id);
        // An event without a handler counts as handled, so the source sees no failure.
        if (found == handlers.end())
            return S_OK;
        const UINT count = params != nullptr ? params->cArgs : 0;
        if (count > 0 && params->rgvarg == nullptr)
            return E_INVALIDARG;
        QVariantList arguments;
        // Walks the array backwards, so the handler sees the arguments first to last.
        for (UINT i = count; i > 0; --i)
            arguments.append(toQVariant(params->rgvarg[i - 1]));
        const Handler handler = found->second; // a handler may replace itself
        handler(arguments);
        for (UINT i = 0; i < count; ++i) {
            // Argument i lies at the mirrored index: of three arguments, number 0 is rgvarg[2].
            VARIANT& target = params->rgvarg[count - 1 - i];
            if ((target.vt & VT_BYREF) == 0 || target.u.byref == nullptr)
                continue;
            // If the handler shortened the list, value() yields an invalid QVariant instead of
            // reading past its end.
            writeBack(target, arguments.value(static_cast<qsizetype>(i)));
        }
        return S_OK;
    }

    // Stores the value into the by-reference argument, converted to its type.
    static void writeBack(VARIANT& target, const QVariant& value) {
        Variant source(value);
        VARIANT converted{};
        const VARTYPE type = target.vt & ~VT_BYREF;
        // A value that cannot be converted leaves the source's argument as it was.
        if (VariantChangeType(&converted, source.get(), 0, type) != S_OK)
            return;
        switch (type) {
        case VT_BOOL:
            *target.u.pboolVal = converted.u.boolVal;
            break;
        case VT_I2:
            *target.u.piVal = converted.u.iVal;
            break;
        case VT_I4:
            *target.u.plVal = converted.u.lVal;
            break;
        case VT_R8:
            *target.u.pdblVal = converted.u.dblVal;
            break;
        case VT_BSTR:
            // The old string is freed and the new one changes owner. The return skips
            // VariantClear, which would free the string just stored.
            SysFreeString(*target.u.pbstrVal);
            *target.u.pbstrVal = converted.u.bstrVal;
            return;
        default:
            break;
        }
        VariantClear(&converted);
    }

    IID m_events = IID_NULL;
};

EventSink::EventSink() : m_sink(new Sink) {}

// The source may keep the sink alive after this, so the handlers are cleared: a late event then
// finds none and cannot reach state that is gone.
EventSink::~EventSink() {
    unadvise();
    m_sink->handlers.clear();
    m_sink->Release();
}

void EventSink::on(DISPID id, Handler handler) {
    m_sink->handlers[id] = std::move(handler);
}

// Any earlier connection is dropped first, so the sink is left unconnected when the new attempt
// fails.
bool EventSink::advise(const DispatchObject& source, const IID& events) {
    unadvise();
    if (source.dispatch() == nullptr)
        return false;
    IConnectionPointContainer* container = nullptr;
    if (source.dispatch()->QueryInterface(&IID_IConnectionPointContainer,
                                          reinterpret_cast<void**>(&container)) != S_OK)
        return false;
    IConnectionPoint* point = nullptr;
    const HRESULT found = container->FindConnectionPoint(&events, &point);
    container->Release();
    if (found != S_OK)
        return false;
    // Must come before Advise, during which the source may query the sink for this interface.
    m_sink->setEvents(events);
    if (point->Advise(m_sink, &m_cookie) != S_OK) {
        point->Release();
        return false;
    }
    // Keeps the reference from FindConnectionPoint until unadvise releases it; a non-null m_point
    // means connected.
    m_point = point;
    return true;
}

void EventSink::unadvise() {
    if (m_point == nullptr)
        return;
    m_point->Unadvise(m_cookie);
    m_point->Release();
    m_point = nullptr;
}

// The pointer is borrowed: no reference is added, so a caller that keeps it must add its own.
IDispatch* EventSink::dispatch() const {
    return m_sink;
}

} // namespace automation
