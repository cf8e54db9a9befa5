/*
 * Translates between the host's automation calls and CommInfo. A call is matched by its
 * identifier, checked for the kind of access and the number of arguments, run on m_info, and its
 * answer packed into a variant. In the other direction CommInfo calls the two event overrides,
 * which pack the values and fire them to the host, often while the call that caused them is still
 * running.
 */
#include "controls/comm_info_object.h"

#include "controls/contract/automation_ids.h"
#include "controls/dispatch_arguments.h"
#include "controls/dispatch_results.h"
#include "controls/message_box.h"
#include "controls/type_library.h"
#include "controls/version_info.h"
#include "platform/automation/collection.h"
#include "platform/automation/record.h"

namespace portlynx {

namespace {

namespace member = dispid::comm_info;
namespace event = dispid::comm_info_events;

// The record as the type library describes it, under its record GUID.
template <typename Record> VARIANT recordValue(const char* typeName, const Record& record) {
    // The name must match the type library's, since the GUID found through it is what identifies
    // the record to the host.
    const TLIB_TYPE* type = findType(typeName);
    return automation::recordVariant(type->guid, QString::fromLatin1(type->name), &record,
                                     sizeof record);
}

VARIANT simpleInfoValue(const SimpleInfo& info) {
    return recordValue("SimpleInfo", info);
}

} // namespace

CommInfoObject::CommInfoObject()
    : ControlObject("_CommInfo", kCommInfoInterfaceId, kCommInfoEventsId, "Quorvel_2.CommInfo"),
      m_info(*this) {}

void CommInfoObject::invokeMember(DISPID id, WORD flags, const DISPPARAMS* params,
                                  VARIANT* result) {
    switch (id) {
    case member::kEnumAll: {
        accessOf(flags, false, false, true);
        // Built only for its check that the host passed no arguments; the object itself is
        // dropped.
        DispArguments(params, 0, 0);
        std::vector<automation::CollectionItem> items;
        // The probing events fire during this loop, before the host has the collection. Items stay
        // in port order, keyed by the number as text: port 3 is found under "3".
        for (const PortEntry& entry : m_info.EnumAll())
            items.push_back({entry.key, simpleInfoValue(entry.info)});
        VARIANT collection{};
        collection.vt = VT_DISPATCH;
        collection.u.pdispVal = automation::newCollection(std::move(items));
        setResult(result, collection);
        return;
    }
    case member::kSerialExist: {
        accessOf(flags, false, false, true);
        const std::int16_t port = DispArguments(params, 1, 1).shortAt(0);
        setResult(result, simpleInfoValue(m_info.SerialExist(port)));
        return;
    }
    case member::kGetDCBinfo:
    case member::kSerialClose:
    case member::kGetProperties: {
        accessOf(flags, false, false, true);
        const std::int32_t hDev = DispArguments(params, 1, 1).longAt(0);
        if (id == member::kGetDCBinfo) {
            setResult(result, recordValue("DCB_fBitFields", m_info.GetDCBinfo(hDev)));
        } else if (id == member::kGetProperties) {
            setResult(result, recordValue("COMMPROP", m_info.GetProperties(hDev)));
        } else {
            // A Boolean that holds the platform's own result: 1 for a closed handle, not True.
            VARIANT closed{};
            closed.vt = VT_BOOL;
            closed.u.boolVal = m_info.SerialClose(hDev);
            setResult(result, closed);
        }
        return;
    }
    case member::kAbout:
        accessOf(flags, false, false, true);
        DispArguments(params, 0, 0);
        showMessageBox(kOkOnly, QString::fromLatin1(version::kProductName), version::versionLine());
        return;
    default:
        // Leaves by exception before anything is written to the result.
        throw InvokeFailure{DISP_E_MEMBERNOTFOUND};
    }
}

void CommInfoObject::SerialExist(std::int16_t commPort, bool isBusy, win32::COMMPROP& prop) {
    const TLIB_TYPE* type = findType("COMMPROP");
    // The variant refers to the caller's prop instead of copying it, so it is valid only until
    // this method returns.
    const VARIANT properties = automation::recordReference(
        type->guid, QString::fromLatin1(type->name), &prop, sizeof prop);
    // Arguments go last to first: the host sees the port number, the busy flag, then the
    // properties.
    fire(event::kSerialExist, {properties, boolValue(isBusy), shortValue(commPort)});
    // Gives back just the reference on the record's type information; the record's memory belongs
    // to the caller.
    properties.u.brecVal.pRecInfo->Release();
}

void CommInfoObject::ErrMSG(std::int16_t portNr, std::int32_t errNr, const QString& description) {
    fire(event::kErrMSG, {textValue(description), longValue(errNr), shortValue(portNr)});
}

} // namespace portlynx
