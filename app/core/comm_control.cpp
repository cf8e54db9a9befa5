#include "app/core/comm_control.h"

namespace {

// Dispatch identifiers of the control's interface.
constexpr DISPID kMaxFrameSize = 0x6803000A;
constexpr DISPID kMarkersEndOfFrame = 0x68030009;
constexpr DISPID kCommSource = 0x68030008;
constexpr DISPID kSerialPort = 0x68030007;
constexpr DISPID kSerialBaudRate = 0x68030006;
constexpr DISPID kNetRemoteHost = 0x68030005;
constexpr DISPID kNetRemotePort = 0x68030004;
constexpr DISPID kClearBuffer = 0x6003000B;
constexpr DISPID kInputCount = 0x68030003;
constexpr DISPID kInputData = 0x68030002;
constexpr DISPID kPeekInputData = 0x68030001;
constexpr DISPID kCommOpen = 0x68030000;
constexpr DISPID kOutputData = 0x6003000C;
constexpr DISPID kRaiseCommState = 0x60030015;
constexpr DISPID kRaiseError = 0x60030016;

// The control's event interface and its events.
constexpr IID kCommEvents = {
    0xD930B90B, 0x6D00, 0x4DD9, {0xA3, 0xED, 0xC1, 0x17, 0x2E, 0xAD, 0x0B, 0x7C}};
constexpr DISPID kOnComm = 1;
constexpr DISPID kErrorComm = 2;
constexpr DISPID kTimeOut = 3;
constexpr DISPID kCommIsOpen = 4;
constexpr DISPID kIncorrectFrames = 5;

} // namespace

CommControl::CommControl(const QString& progId, QObject* parent)
    : QObject(parent), m_object(automation::DispatchObject::create(progId)) {
    m_sink.on(kOnComm, [this](QVariantList& a) {
        bool clear = a.value(3).toBool();
        emit OnComm(a.value(0).toString(), a.value(1).toInt(), a.value(2).toInt(), clear);
        if (a.size() > 3)
            a[3] = clear;
    });
    m_sink.on(kErrorComm, [this](QVariantList& a) {
        emit ErrorComm(a.value(0).toInt(), a.value(1).toString(), a.value(2).toInt());
    });
    m_sink.on(kTimeOut,
              [this](QVariantList& a) { emit TimeOut(a.value(0).toInt(), a.value(1).toInt()); });
    m_sink.on(kCommIsOpen, [this](QVariantList& a) { emit CommIsOpen(a.value(0).toBool()); });
    m_sink.on(kIncorrectFrames, [this](QVariantList&) { emit IncorrectFrames(); });
    m_sink.advise(m_object, kCommEvents);
}

CommControl::~CommControl() {
    m_sink.unadvise();
}

std::int32_t CommControl::MaxFrameSize() const {
    return m_object.get(kMaxFrameSize).toInt();
}
void CommControl::setMaxFrameSize(std::int32_t value) {
    m_object.put(kMaxFrameSize, value);
}
QString CommControl::MarkersEndOfFrame() const {
    return m_object.get(kMarkersEndOfFrame).toString();
}
void CommControl::setMarkersEndOfFrame(const QString& value) {
    m_object.put(kMarkersEndOfFrame, value);
}
std::int32_t CommControl::CommSource() const {
    return m_object.get(kCommSource).toInt();
}
void CommControl::setCommSource(const QVariant& value) {
    m_object.put(kCommSource, value);
}
std::int16_t CommControl::SerialPort() const {
    return static_cast<std::int16_t>(m_object.get(kSerialPort).toInt());
}
void CommControl::setSerialPort(std::int16_t value) {
    m_object.put(kSerialPort, QVariant::fromValue<short>(value));
}
std::int32_t CommControl::SerialBaudRate() const {
    return m_object.get(kSerialBaudRate).toInt();
}
void CommControl::setSerialBaudRate(std::int32_t value) {
    m_object.put(kSerialBaudRate, value);
}
QString CommControl::NetRemoteHost() const {
    return m_object.get(kNetRemoteHost).toString();
}
void CommControl::setNetRemoteHost(const QString& value) {
    m_object.put(kNetRemoteHost, value);
}
std::int32_t CommControl::NetRemotePort() const {
    return m_object.get(kNetRemotePort).toInt();
}
void CommControl::setNetRemotePort(std::int32_t value) {
    m_object.put(kNetRemotePort, value);
}
void CommControl::ClearBuffer() {
    m_object.call(kClearBuffer);
}
std::int32_t CommControl::InputCount() const {
    return m_object.get(kInputCount).toInt();
}
QString CommControl::InputData() const {
    return m_object.get(kInputData).toString();
}
QString CommControl::PeekInputData() const {
    return m_object.get(kPeekInputData).toString();
}
bool CommControl::CommOpen() const {
    return m_object.get(kCommOpen).toBool();
}
void CommControl::setCommOpen(bool value) {
    m_object.put(kCommOpen, value);
}
void CommControl::OutputData(const QString& strToSent) {
    m_object.call(kOutputData, {strToSent});
}
void CommControl::OutputData(const QString& strToSent, std::int32_t TimeOut) {
    m_object.call(kOutputData, {strToSent, TimeOut});
}
void CommControl::RaiseCommState() {
    m_object.call(kRaiseCommState);
}
void CommControl::RaiseError(std::int32_t Number, const QString& Description, std::int32_t Source) {
    m_object.call(kRaiseError, {Number, Description, Source});
}
