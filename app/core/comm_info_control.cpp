#include "app/core/comm_info_control.h"

namespace {

constexpr DISPID kEnumAll = 0x60030000;

// The control's event interface and its port event.
constexpr IID kCommInfoEvents = {
    0x5E7F9A00, 0xB13D, 0x4CC4, {0x91, 0xB7, 0xD6, 0x44, 0xE4, 0x33, 0x98, 0xB5}};
constexpr DISPID kSerialExist = 1;

} // namespace

CommInfoControl::CommInfoControl(const QString& progId, QObject* parent)
    : QObject(parent), m_object(automation::DispatchObject::create(progId)) {
    m_sink.on(kSerialExist, [this](QVariantList& a) {
        emit SerialExist(a.value(0).toInt(), a.value(1).toBool());
    });
    m_sink.advise(m_object, kCommInfoEvents);
}

CommInfoControl::~CommInfoControl() {
    m_sink.unadvise();
}

void CommInfoControl::EnumAll() {
    m_object.call(kEnumAll);
}
