#pragma once
// The identifiers hosts bind the controls by: the dispatch identifiers of every member and event
// of the published interfaces, and the event interfaces a host connects to. The library
// implements and describes them from here; the program calls them from here.
#include "platform/automation/automation.h"

namespace portlynx {

namespace dispid {

// The control Comm, interface _Comm.
namespace comm {
inline constexpr DISPID kMaxFrameSize = 0x6803000A;
inline constexpr DISPID kMarkersEndOfFrame = 0x68030009;
inline constexpr DISPID kCommSource = 0x68030008;
inline constexpr DISPID kSerialPort = 0x68030007;
inline constexpr DISPID kSerialBaudRate = 0x68030006;
inline constexpr DISPID kNetRemoteHost = 0x68030005;
inline constexpr DISPID kNetRemotePort = 0x68030004;
inline constexpr DISPID kClearBuffer = 0x6003000B;
inline constexpr DISPID kInputCount = 0x68030003;
inline constexpr DISPID kInputData = 0x68030002;
inline constexpr DISPID kPeekInputData = 0x68030001;
inline constexpr DISPID kCommOpen = 0x68030000;
inline constexpr DISPID kOutputData = 0x6003000C;
inline constexpr DISPID kRaiseCommState = 0x60030015;
inline constexpr DISPID kRaiseError = 0x60030016;
inline constexpr DISPID kAbout = DISPID_ABOUTBOX;
} // namespace comm

// The events of Comm, interface __Comm.
namespace comm_events {
inline constexpr DISPID kOnComm = 1;
inline constexpr DISPID kErrorComm = 2;
inline constexpr DISPID kTimeOut = 3;
inline constexpr DISPID kCommIsOpen = 4;
inline constexpr DISPID kIncorrectFrames = 5;
} // namespace comm_events

// The control CommInfo, interface _CommInfo.
namespace comm_info {
inline constexpr DISPID kEnumAll = 0x60030000;
inline constexpr DISPID kSerialExist = 0x60030001;
inline constexpr DISPID kGetDCBinfo = 0x60030002;
inline constexpr DISPID kSerialClose = 0x60030003;
inline constexpr DISPID kGetProperties = 0x60030005;
inline constexpr DISPID kAbout = DISPID_ABOUTBOX;
} // namespace comm_info

// The events of CommInfo, interface __CommInfo.
namespace comm_info_events {
inline constexpr DISPID kSerialExist = 1;
inline constexpr DISPID kErrMSG = 2;
} // namespace comm_info_events

// The class ILinkora, interface _ILinkora.
namespace linkora {
inline constexpr DISPID kCommOpen = 0x68030003;
inline constexpr DISPID kInputData = 0x68030002;
inline constexpr DISPID kInputCount = 0x68030001;
inline constexpr DISPID kOutputData = 0x68030000;
} // namespace linkora

} // namespace dispid

inline constexpr IID kCommEventsId = {
    0xD930B90B, 0x6D00, 0x4DD9, {0xA3, 0xED, 0xC1, 0x17, 0x2E, 0xAD, 0x0B, 0x7C}};
inline constexpr IID kCommInfoEventsId = {
    0x5E7F9A00, 0xB13D, 0x4CC4, {0x91, 0xB7, 0xD6, 0x44, 0xE4, 0x33, 0x98, 0xB5}};

} // namespace portlynx
