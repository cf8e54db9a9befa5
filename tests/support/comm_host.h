#pragma once
// What a host of the Comm control knows of it: the dispatch identifiers of its members and the
// identifier of its event interface, and a log of the events it raises.
#include "platform/automation/dispatch_object.h"

#include <QVariantList>

#include <functional>
#include <utility>
#include <vector>

namespace test {

namespace comm {

constexpr DISPID kMaxFrameSize = 0x6803000A;
constexpr DISPID kMarkersEndOfFrame = 0x68030009;
constexpr DISPID kCommSource = 0x68030008;
constexpr DISPID kSerialPort = 0x68030007;
constexpr DISPID kSerialBaudRate = 0x68030006;
constexpr DISPID kNetRemoteHost = 0x68030005;
constexpr DISPID kNetRemotePort = 0x68030004;
constexpr DISPID kInputCount = 0x68030003;
constexpr DISPID kInputData = 0x68030002;
constexpr DISPID kCommOpen = 0x68030000;
constexpr DISPID kOutputData = 0x6003000C;
constexpr DISPID kRaiseCommState = 0x60030015;
constexpr DISPID kRaiseError = 0x60030016;
constexpr IID kCommEvents = {
    0xD930B90B, 0x6D00, 0x4DD9, {0xA3, 0xED, 0xC1, 0x17, 0x2E, 0xAD, 0x0B, 0x7C}};

} // namespace comm

// Each event with its dispatch identifier and arguments, in the order raised.
using CommEvents = std::vector<std::pair<DISPID, QVariantList>>;

// Advises the sink of every Comm event and appends each to events; react, when given, runs
// after an event is logged and may change its by-reference arguments. False when the control
// takes no sink.
bool logCommEvents(automation::EventSink& sink, const automation::DispatchObject& control,
                   CommEvents& events, std::function<void(DISPID, QVariantList&)> react = nullptr);

} // namespace test
