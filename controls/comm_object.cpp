/*
 * Puts Comm within reach of an automation host. Calls come in through invokeMember, which converts
 * arguments, runs the member on m_comm and converts the answer; events come back through the
 * CommEvents overrides, which fire them to the host. Link data is bytes inside Comm and text in
 * the host, converted through the ANSI code page in both directions. Load and Save keep two
 * properties, the end markers and the maximum frame size, in a property bag.
 */
#include "controls/comm_object.h"

#include "controls/contract/automation_ids.h"
#include "controls/dispatch_arguments.h"
#include "controls/dispatch_results.h"
#include "controls/type_library.h"
#include "platform/automation/guid_compare.h"
#include "platform/automation/qt_variant.h"
#include "platform/core/ansi_text.h"

namespace portlynx {

namespace {

namespace member = dispid::comm;
namespace event = dispid::comm_events;

// Save writes and Load reads under these names. A changed name would make values saved earlier
// come back as defaults.
const OLECHAR* kMarkersKey = u"MarkersEndOfFrame";
const OLECHAR* kMaxFrameSizeKey = u"MaxFrameSize";

// The link text of a host's text: one byte per character in the ANSI code page.
QByteArray linkText(const QString& text) {
    return ansi::fromUnicode(text);
}

} // namespace

CommObject::CommObject(const TransportFactory& makeTransports)
    : ControlObject("_Comm", kCommInterfaceId, kCommEventsId, "Quorvel_2.Comm"),
      m_comm(makeTransports, *this) {}

// Stops the timers and closes the link before any member is destroyed, so no tick can reach an
// object that is half gone.
CommObject::~CommObject() {
    m_comm.Terminate();
}

// Adds the persistence interface to those the base answers. It comes from a second base class, so
// the cast is needed to hand out the pointer with the right method table.
HRESULT CommObject::QueryInterface(REFIID iid, void** out) {
    if (out != nullptr && iid != nullptr && *iid == IID_IPersistPropertyBag) {
        AddRef();
        *out = static_cast<IPersistPropertyBag*>(this);
        return S_OK;
    }
    return ControlObject::QueryInterface(iid, out);
}

// Both base classes declare AddRef and Release. Sending them to the one count in ControlObject
// means a reference taken through either interface keeps the whole object alive.
ULONG CommObject::AddRef() {
    return ControlObject::AddRef();
}

ULONG CommObject::Release() {
    return ControlObject::Release();
}

void CommObject::invokeMember(DISPID id, WORD flags, const DISPPARAMS* params, VARIANT* result) {
    switch (id) {
    case member::kMaxFrameSize:
        // readWrite gets one function that reads and one that sets; the flags of the call decide
        // which of them is used. The other properties below follow the same pattern.
        readWrite(
            flags, params, result, [&] { return longValue(m_comm.MaxFrameSize()); },
            [&](const DispArguments& arguments) { m_comm.SetMaxFrameSize(arguments.longAt(0)); });
        return;
    case member::kCommSource:
        readWrite(
            flags, params, result, [&] { return longValue(m_comm.CommSource()); },
            [&](const DispArguments& arguments) { m_comm.SetCommSource(arguments.longAt(0)); });
        return;
    case member::kSerialBaudRate:
        readWrite(
            flags, params, result, [&] { return longValue(m_comm.SerialBaudRate()); },
            [&](const DispArguments& arguments) { m_comm.SetSerialBaudRate(arguments.longAt(0)); });
        return;
    case member::kNetRemotePort:
        readWrite(
            flags, params, result, [&] { return longValue(m_comm.NetRemotePort()); },
            [&](const DispArguments& arguments) { m_comm.SetNetRemotePort(arguments.longAt(0)); });
        return;
    case member::kMarkersEndOfFrame:
        readWrite(
            flags, params, result,
            [&] { return textValue(ansi::toUnicode(m_comm.MarkersEndOfFrame())); },
            [&](const DispArguments& arguments) {
                m_comm.SetMarkersEndOfFrame(linkText(arguments.textAt(0)));
            });
        return;
    case member::kSerialPort:
        readWrite(
            flags, params, result, [&] { return shortValue(m_comm.SerialPort()); },
            [&](const DispArguments& arguments) { m_comm.SetSerialPort(arguments.shortAt(0)); });
        return;
    case member::kNetRemoteHost:
        readWrite(
            flags, params, result, [&] { return textValue(m_comm.NetRemoteHost()); },
            [&](const DispArguments& arguments) { m_comm.SetNetRemoteHost(arguments.textAt(0)); });
        return;
    case member::kCommOpen:
        readWrite(
            flags, params, result, [&] { return boolValue(m_comm.CommOpen()); },
            [&](const DispArguments& arguments) { m_comm.SetCommOpen(arguments.boolAt(0)); });
        return;
    case member::kInputCount:
        // Allows reading only, as Comm has no setter for this; the methods further down allow only
        // a call.
        accessOf(flags, true, false, false);
        DispArguments(params, 0, 0);
        setResult(result, longValue(m_comm.InputCount()));
        return;
    case member::kInputData:
    case member::kPeekInputData: {
        accessOf(flags, true, false, false);
        DispArguments(params, 0, 0);
        const QByteArray text =
            id == member::kInputData ? m_comm.InputData() : m_comm.PeekInputData();
        setResult(result, textValue(ansi::toUnicode(text)));
        return;
    }
    case member::kOutputData: {
        accessOf(flags, false, false, true);
        // Takes one or two arguments, with index 0 being the first as the host writes them: the
        // text, then the time-out.
        const DispArguments arguments(params, 1, 2);
        const QByteArray text = linkText(arguments.textAt(0));
        // A time-out left out becomes 1000, while an explicit 0 is passed on as 0.
        const std::int32_t timeOut =
            arguments.missing(1) ? Comm::kDefaultTimeOut : arguments.longAt(1);
        m_comm.OutputData(text, timeOut);
        return;
    }
    case member::kClearBuffer:
    case member::kRaiseCommState:
    case member::kAbout:
        accessOf(flags, false, false, true);
        DispArguments(params, 0, 0);
        if (id == member::kClearBuffer)
            m_comm.ClearBuffer();
        else if (id == member::kRaiseCommState)
            m_comm.RaiseCommState();
        else
            m_comm.About();
        return;
    case member::kRaiseError: {
        accessOf(flags, false, false, true);
        const DispArguments arguments(params, 3, 3);
        m_comm.RaiseError(arguments.longAt(0), arguments.textAt(1), arguments.longAt(2));
        return;
    }
    default:
        throw InvokeFailure{DISP_E_MEMBERNOTFOUND};
    }
}

HRESULT CommObject::GetClassID(CLSID* clsid) {
    if (clsid == nullptr)
        return E_POINTER;
    *clsid = kCommClassId;
    return S_OK;
}

HRESULT CommObject::InitNew() {
    // A new instance starts from the defaults the control already holds, without the lets.
    return S_OK;
}

HRESULT CommObject::Load(IPropertyBag* bag, void*) {
    if (bag == nullptr)
        return E_POINTER;
    BusyScope busy(*this);
    automation::Variant markers;
    // A value that is missing, unreadable or empty counts as not saved.
    const bool hasMarkers =
        bag->Read(kMarkersKey, markers.get(), nullptr) == S_OK && markers.value().vt != VT_EMPTY;
    // Set in either case, so loading a bag without the value puts the default back instead of
    // keeping what the instance held before.
    m_comm.SetMarkersEndOfFrame(hasMarkers
                                    ? linkText(automation::toQVariant(markers.value()).toString())
                                    : Comm::kDefaultMarkers);
    automation::Variant size;
    VARIANT converted{};
    // The conversion accepts other variant types, so a size stored as the text "80" loads as 80;
    // one that cannot be converted gives the default of 50. The converted long owns no memory and
    // needs no clearing.
    const bool hasSize = bag->Read(kMaxFrameSizeKey, size.get(), nullptr) == S_OK &&
                         VariantChangeType(&converted, size.get(), 0, VT_I4) == S_OK;
    m_comm.SetMaxFrameSize(hasSize ? converted.u.lVal : Comm::kDefaultMaxFrameSize);
    // Has to follow the two setters, which may mark the control as changed; a freshly loaded
    // control counts as saved.
    m_comm.setPropertiesSaved();
    return S_OK;
}

HRESULT CommObject::Save(IPropertyBag* bag, BOOL clearDirty, BOOL) {
    if (bag == nullptr)
        return E_POINTER;
    // Only values that differ from the defaults are written, and Load fills in the rest: a size of
    // 50 leaves no entry and loads as 50. Changing a default therefore also changes what bags
    // without the entry mean.
    if (m_comm.MarkersEndOfFrame() != Comm::kDefaultMarkers) {
        VARIANT value = textValue(ansi::toUnicode(m_comm.MarkersEndOfFrame()));
        const HRESULT hr = bag->Write(kMarkersKey, &value);
        // Frees the text before the result is examined, so a failed write does not leak it.
        VariantClear(&value);
        if (hr != S_OK)
            return hr;
    }
    if (m_comm.MaxFrameSize() != Comm::kDefaultMaxFrameSize) {
        VARIANT value = longValue(m_comm.MaxFrameSize());
        const HRESULT hr = bag->Write(kMaxFrameSizeKey, &value);
        if (hr != S_OK)
            return hr;
    }
    // Reached only when no write failed, so after an error the control still counts as changed.
    if (clearDirty)
        m_comm.setPropertiesSaved();
    return S_OK;
}

void CommObject::OnComm(const QByteArray& frameData, std::int32_t framesCount,
                        std::int32_t bufferCount, bool& clearFrameData) {
    // The host answers through this local, which the variant points to. It carries the caller's
    // proposal in, and with several sinks each sees what the one before it left there.
    VARIANT_BOOL clear = clearFrameData ? VARIANT_TRUE : VARIANT_FALSE;
    VARIANT byReference{};
    byReference.vt = VT_BOOL | VT_BYREF;
    byReference.u.pboolVal = &clear;
    // Listed last to first: the handler receives the frame, the frame count, the buffer count,
    // then the clear flag.
    fire(event::kOnComm, {byReference, longValue(bufferCount), longValue(framesCount),
                          textValue(ansi::toUnicode(frameData))});
    // Any non-zero value counts as true, so a host that writes 1 instead of -1 is understood too.
    clearFrameData = clear != VARIANT_FALSE;
}

void CommObject::ErrorComm(std::int32_t number, const QString& description, std::int32_t source) {
    fire(event::kErrorComm, {longValue(source), textValue(description), longValue(number)});
}

void CommObject::TimeOut(std::int32_t msTime, std::int32_t countTO) {
    // Last to first again: the handler gets the time in milliseconds, then the count.
    fire(event::kTimeOut, {longValue(countTO), longValue(msTime)});
}

void CommObject::CommIsOpen(bool state) {
    fire(event::kCommIsOpen, {boolValue(state)});
}

void CommObject::IncorrectFrames() {
    fire(event::kIncorrectFrames, {});
}

} // namespace portlynx
