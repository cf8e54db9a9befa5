/*
 * Wraps the port-enumeration control: EnumAll starts the search through m_object, and the ports
 * found come back through m_sink as SerialExist signals.
 */
#include "app/core/comm_info_control.h"

#include "controls/contract/automation_ids.h"

namespace member = portlynx::dispid::comm_info;
namespace event = portlynx::dispid::comm_info_events;

CommInfoControl::CommInfoControl(const QString& progId, QObject* parent)
    : QObject(parent), m_object(automation::DispatchObject::create(progId)) {
    m_sink.on(event::kSerialExist, [this](QVariantList& a) {
        emit SerialExist(a.value(0).toInt(), a.value(1).toBool());
    });
    // The handler is registered before the sink is connected, so no event finds it missing.
    m_sink.advise(m_object, portlynx::kCommInfoEventsId);
}

CommInfoControl::~CommInfoControl() {
    m_sink.unadvise();
}

void CommInfoControl::EnumAll() {
    m_object.call(member::kEnumAll);
}
