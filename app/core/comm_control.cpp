/*
 * Translates between typed C++ calls and the dispatch interface of the communication control.
 * Properties and methods go straight to m_object by identifier and nothing is cached, so each
 * getter asks the control again. In the other direction, m_sink receives the control's events as
 * argument lists and the handlers set up in the constructor re-emit them as Qt signals. One event,
 * OnComm, also carries an answer back to the control.
 */
#include "app/core/comm_control.h"

#include "controls/contract/automation_ids.h"

namespace member = portlynx::dispid::comm;
namespace event = portlynx::dispid::comm_events;

CommControl::CommControl(const QString& progId, QObject* parent)
    : QObject(parent), m_object(automation::DispatchObject::create(progId)) {
    m_sink.on(event::kOnComm, [this](QVariantList& a) {
        // The signal needs a bool reference, so the flag is copied out of the variant, offered to
        // the slots and then written back. Just slots that run directly, during the emit, can
        // change it in time.
        bool clear = a.value(3).toBool();
        emit OnComm(a.value(0).toString(), a.value(1).toInt(), a.value(2).toInt(), clear);
        // value(3) tolerates a short list and yields false, but a[3] needs the element to exist.
        if (a.size() > 3)
            a[3] = clear;
    });
    m_sink.on(event::kErrorComm, [this](QVariantList& a) {
        emit ErrorComm(a.value(0).toInt(), a.value(1).toString(), a.value(2).toInt());
    });
    m_sink.on(event::kTimeOut,
              [this](QVariantList& a) { emit TimeOut(a.value(0).toInt(), a.value(1).toInt()); });
    m_sink.on(event::kCommIsOpen,
              [this](QVariantList& a) { emit CommIsOpen(a.value(0).toBool()); });
    m_sink.on(event::kIncorrectFrames, [this](QVariantList&) { emit IncorrectFrames(); });
    // Connecting comes last, so each handler is in place before the first event can arrive.
    m_sink.advise(m_object, portlynx::kCommEventsId);
}

CommControl::~CommControl() {
    // The handlers capture this, so the sink is disconnected before the members and the QObject
    // base are destroyed.
    m_sink.unadvise();
}

std::int32_t CommControl::MaxFrameSize() const {
    return m_object.get(member::kMaxFrameSize).toInt();
}
void CommControl::setMaxFrameSize(std::int32_t value) {
    m_object.put(member::kMaxFrameSize, value);
}
QString CommControl::MarkersEndOfFrame() const {
    return m_object.get(member::kMarkersEndOfFrame).toString();
}
void CommControl::setMarkersEndOfFrame(const QString& value) {
    m_object.put(member::kMarkersEndOfFrame, value);
}
std::int32_t CommControl::CommSource() const {
    return m_object.get(member::kCommSource).toInt();
}
void CommControl::setCommSource(const QVariant& value) {
    m_object.put(member::kCommSource, value);
}
std::int16_t CommControl::SerialPort() const {
    // The variant is read as an int and narrowed to the 16 bits of the declared type.
    return static_cast<std::int16_t>(m_object.get(member::kSerialPort).toInt());
}
void CommControl::setSerialPort(std::int16_t value) {
    // fromValue<short> keeps the variant a 16-bit short; passing the value directly would not
    // store it as one.
    m_object.put(member::kSerialPort, QVariant::fromValue<short>(value));
}
std::int32_t CommControl::SerialBaudRate() const {
    return m_object.get(member::kSerialBaudRate).toInt();
}
void CommControl::setSerialBaudRate(std::int32_t value) {
    m_object.put(member::kSerialBaudRate, value);
}
QString CommControl::NetRemoteHost() const {
    return m_object.get(member::kNetRemoteHost).toString();
}
void CommControl::setNetRemoteHost(const QString& value) {
    m_object.put(member::kNetRemoteHost, value);
}
std::int32_t CommControl::NetRemotePort() const {
    return m_object.get(member::kNetRemotePort).toInt();
}
void CommControl::setNetRemotePort(std::int32_t value) {
    m_object.put(member::kNetRemotePort, value);
}
void CommControl::ClearBuffer() {
    m_object.call(member::kClearBuffer);
}
std::int32_t CommControl::InputCount() const {
    return m_object.get(member::kInputCount).toInt();
}
QString CommControl::InputData() const {
    return m_object.get(member::kInputData).toString();
}
QString CommControl::PeekInputData() const {
    return m_object.get(member::kPeekInputData).toString();
}
bool CommControl::CommOpen() const {
    return m_object.get(member::kCommOpen).toBool();
}
void CommControl::setCommOpen(bool value) {
    m_object.put(member::kCommOpen, value);
}
void CommControl::OutputData(const QString& strToSent) {
    m_object.call(member::kOutputData, {strToSent});
}
void CommControl::OutputData(const QString& strToSent, std::int32_t TimeOut) {
    // The time-out travels as a second argument; the overload above omits it altogether instead of
    // sending a substitute value.
    m_object.call(member::kOutputData, {strToSent, TimeOut});
}
void CommControl::RaiseCommState() {
    m_object.call(member::kRaiseCommState);
}
void CommControl::RaiseError(std::int32_t Number, const QString& Description, std::int32_t Source) {
    m_object.call(member::kRaiseError, {Number, Description, Source});
}
