// The type library Quorvel_2: every public type of the library in its published order.
// Identifiers, order and flags are part of the contract with hosts.
#include "controls/type_library.h"

#include <cstring>
#include <iterator>

namespace portlynx {

namespace {

// The number in a parameter table's name is the zero-based position of its member in the member
// table. MaxFrameSize takes positions 0 for reading and 1 for writing, so the writer's parameter
// is k_Comm_1. Inserting a member shifts the positions after it, and the names then no longer
// match.
const TLIB_PARAM k_Comm_1[] = {
    {"value", "Long", 1, 0, 0, 0},
};
// Position 3 is the writer of MarkersEndOfFrame; position 2, its reader, takes no parameters and
// so has no table.
const TLIB_PARAM k_Comm_3[] = {
    {"value", "String", 0, 0, 0, 0},
};
// The type is given by name and refers to the enumeration enCommSource in kTypes. It is plain
// text, so the compiler does not notice a misspelling.
const TLIB_PARAM k_Comm_5[] = {
    {"value", "enCommSource", 1, 0, 0, 0},
};
// An Integer is 16 bits wide in Automation, so port numbers here have a signed 16-bit range.
const TLIB_PARAM k_Comm_7[] = {
    {"value", "Integer", 0, 0, 0, 0},
};
// Typed with enBaudRate, whose values are the rates themselves: 9600 is passed as 9600, not as a
// bit or an index.
const TLIB_PARAM k_Comm_9[] = {
    {"value", "enBaudRate", 0, 0, 0, 0},
};
const TLIB_PARAM k_Comm_11[] = {
    {"value", "String", 0, 0, 0, 0},
};
// A Long rather than an Integer, because ports reach 65535 and a signed 16-bit number ends at
// 32767.
const TLIB_PARAM k_Comm_13[] = {
    {"value", "Long", 0, 0, 0, 0},
};
// The jump from 13 to 19 comes from ClearBuffer, InputCount, InputData, PeekInputData and the
// reader of CommOpen, which take no parameters.
const TLIB_PARAM k_Comm_19[] = {
    {"value", "Boolean", 1, 0, 0, 0},
};
// TimeOut is the one parameter in these tables with non-zero values in the last three columns,
// ending in 1000. Its member entry states the length 2.
const TLIB_PARAM k_Comm_20[] = {
    {"strToSent", "String", 1, 0, 0, 0},
    {"TimeOut", "Long", 1, 1, 1, 1000},
};
// The same three names and types, in the same order, as the parameters of the ErrorComm event in
// k__Comm_1; a change to one usually concerns the other.
const TLIB_PARAM k_Comm_22[] = {
    {"Number", "Long", 0, 0, 0, 0},
    {"Description", "String", 0, 0, 0, 0},
    {"Source", "enCommSource", 0, 0, 0, 0},
};
// A readable and writable property takes two entries with one dispatch identifier, told apart by
// the invoke kind. The reader has a result type and no parameters; the writer has no result type
// and one parameter. InputCount, InputData and PeekInputData have a reader only. The parameter
// counts are written by hand, so lengthening a parameter table also means changing the number
// here.
const TLIB_MEMBER kMembers_Comm[] = {
    {"MaxFrameSize", dispid::comm::kMaxFrameSize, INVOKE_PROPERTYGET,
     FUNCFLAG_FBINDABLE | FUNCFLAG_FDISPLAYBIND, "Long", nullptr, 0},
    {"MaxFrameSize", dispid::comm::kMaxFrameSize, INVOKE_PROPERTYPUT,
     FUNCFLAG_FBINDABLE | FUNCFLAG_FDISPLAYBIND, nullptr, k_Comm_1, 1},
    {"MarkersEndOfFrame", dispid::comm::kMarkersEndOfFrame, INVOKE_PROPERTYGET,
     FUNCFLAG_FBINDABLE | FUNCFLAG_FDISPLAYBIND, "String", nullptr, 0},
    {"MarkersEndOfFrame", dispid::comm::kMarkersEndOfFrame, INVOKE_PROPERTYPUT,
     FUNCFLAG_FBINDABLE | FUNCFLAG_FDISPLAYBIND, nullptr, k_Comm_3, 1},
    {"CommSource", dispid::comm::kCommSource, INVOKE_PROPERTYGET,
     FUNCFLAG_FBINDABLE | FUNCFLAG_FDISPLAYBIND, "enCommSource", nullptr, 0},
    {"CommSource", dispid::comm::kCommSource, INVOKE_PROPERTYPUT,
     FUNCFLAG_FBINDABLE | FUNCFLAG_FDISPLAYBIND, nullptr, k_Comm_5, 1},
    {"SerialPort", dispid::comm::kSerialPort, INVOKE_PROPERTYGET,
     FUNCFLAG_FBINDABLE | FUNCFLAG_FDISPLAYBIND, "Integer", nullptr, 0},
    {"SerialPort", dispid::comm::kSerialPort, INVOKE_PROPERTYPUT,
     FUNCFLAG_FBINDABLE | FUNCFLAG_FDISPLAYBIND, nullptr, k_Comm_7, 1},
    {"SerialBaudRate", dispid::comm::kSerialBaudRate, INVOKE_PROPERTYGET,
     FUNCFLAG_FBINDABLE | FUNCFLAG_FDISPLAYBIND, "enBaudRate", nullptr, 0},
    {"SerialBaudRate", dispid::comm::kSerialBaudRate, INVOKE_PROPERTYPUT,
     FUNCFLAG_FBINDABLE | FUNCFLAG_FDISPLAYBIND, nullptr, k_Comm_9, 1},
    {"NetRemoteHost", dispid::comm::kNetRemoteHost, INVOKE_PROPERTYGET,
     FUNCFLAG_FBINDABLE | FUNCFLAG_FDISPLAYBIND, "String", nullptr, 0},
    {"NetRemoteHost", dispid::comm::kNetRemoteHost, INVOKE_PROPERTYPUT,
     FUNCFLAG_FBINDABLE | FUNCFLAG_FDISPLAYBIND, nullptr, k_Comm_11, 1},
    {"NetRemotePort", dispid::comm::kNetRemotePort, INVOKE_PROPERTYGET,
     FUNCFLAG_FBINDABLE | FUNCFLAG_FDISPLAYBIND, "Long", nullptr, 0},
    {"NetRemotePort", dispid::comm::kNetRemotePort, INVOKE_PROPERTYPUT,
     FUNCFLAG_FBINDABLE | FUNCFLAG_FDISPLAYBIND, nullptr, k_Comm_13, 1},
    {"ClearBuffer", dispid::comm::kClearBuffer, INVOKE_FUNC, 0, nullptr, nullptr, 0},
    {"InputCount", dispid::comm::kInputCount, INVOKE_PROPERTYGET, 0, "Long", nullptr, 0},
    {"InputData", dispid::comm::kInputData, INVOKE_PROPERTYGET, 0, "String", nullptr, 0},
    {"PeekInputData", dispid::comm::kPeekInputData, INVOKE_PROPERTYGET, 0, "String", nullptr, 0},
    {"CommOpen", dispid::comm::kCommOpen, INVOKE_PROPERTYGET, 0, "Boolean", nullptr, 0},
    {"CommOpen", dispid::comm::kCommOpen, INVOKE_PROPERTYPUT, 0, nullptr, k_Comm_19, 1},
    {"OutputData", dispid::comm::kOutputData, INVOKE_FUNC, 0, nullptr, k_Comm_20, 2},
    {"RaiseCommState", dispid::comm::kRaiseCommState, INVOKE_FUNC, 0, nullptr, nullptr, 0},
    {"RaiseError", dispid::comm::kRaiseError, INVOKE_FUNC, 0, nullptr, k_Comm_22, 3},
    {"About", dispid::comm::kAbout, INVOKE_FUNC, 0, nullptr, nullptr, 0},
};

// Parameters of OnComm, at position 0 of the event table. The double underscore in the name
// belongs to the event interface __Comm, which keeps these tables apart from those of _Comm.
const TLIB_PARAM k__Comm_0[] = {
    {"FrameData", "String", 0, 0, 0, 0},
    {"FramesCount", "Long", 0, 0, 0, 0},
    {"BufferCount", "Long", 0, 0, 0, 0},
    {"ClearFrameData", "Boolean", 1, 0, 0, 0},
};
// Source carries an enCommSource value, so a host can tell which link an error came from; the TCP
// transport passes enCommSource::TCP when it raises one.
const TLIB_PARAM k__Comm_1[] = {
    {"Number", "Long", 0, 0, 0, 0},
    {"Description", "String", 0, 0, 0, 0},
    {"Source", "enCommSource", 0, 0, 0, 0},
};
// Belongs to the TimeOut event at position 2, which is distinct from the TimeOut parameter of the
// OutputData method.
const TLIB_PARAM k__Comm_2[] = {
    {"msTime", "Long", 0, 0, 0, 0},
    {"CountTO", "Long", 0, 0, 0, 0},
};
// A single Boolean for CommIsOpen. IncorrectFrames follows at position 4 without parameters, so
// this is the last table of the group.
const TLIB_PARAM k__Comm_3[] = {
    {"State", "Boolean", 0, 0, 0, 0},
};
// Methods a host implements and the control calls. They are plain functions without a result type,
// so a handler can answer only through its parameters. Their dispatch identifiers come from a
// separate group, comm_events, not from the one used by the control's own members.
const TLIB_MEMBER kMembers__Comm[] = {
    {"OnComm", dispid::comm_events::kOnComm, INVOKE_FUNC, 0, nullptr, k__Comm_0, 4},
    {"ErrorComm", dispid::comm_events::kErrorComm, INVOKE_FUNC, 0, nullptr, k__Comm_1, 3},
    {"TimeOut", dispid::comm_events::kTimeOut, INVOKE_FUNC, 0, nullptr, k__Comm_2, 2},
    {"CommIsOpen", dispid::comm_events::kCommIsOpen, INVOKE_FUNC, 0, nullptr, k__Comm_3, 1},
    {"IncorrectFrames", dispid::comm_events::kIncorrectFrames, INVOKE_FUNC, 0, nullptr, nullptr, 0},
};

// Numbering starts at 1 here because EnumAll, at position 0, takes no parameters.
const TLIB_PARAM k_CommInfo_1[] = {
    {"CommPort", "Integer", 0, 0, 0, 0},
};
// The tables at positions 2, 3 and 4 have the same content but stay separate, which keeps the
// numbering rule and lets one signature change without touching the others.
const TLIB_PARAM k_CommInfo_2[] = {
    {"hDev", "Long", 0, 0, 0, 0},
};
// Used by SerialClose, which returns a Boolean, unlike the two neighbours with the same parameter,
// which return records.
const TLIB_PARAM k_CommInfo_3[] = {
    {"hDev", "Long", 0, 0, 0, 0},
};
// Used by GetProperties, whose result is the COMMPROP record described by kFieldsCOMMPROP.
const TLIB_PARAM k_CommInfo_4[] = {
    {"hDev", "Long", 0, 0, 0, 0},
};
// The result types name records by text: SimpleInfo, DCB_fBitFields and COMMPROP must be spelled
// exactly as in kTypes. Collection has no entry there.
const TLIB_MEMBER kMembers_CommInfo[] = {
    {"EnumAll", dispid::comm_info::kEnumAll, INVOKE_FUNC, 0, "Collection", nullptr, 0},
    {"SerialExist", dispid::comm_info::kSerialExist, INVOKE_FUNC, 0, "SimpleInfo", k_CommInfo_1, 1},
    {"GetDCBinfo", dispid::comm_info::kGetDCBinfo, INVOKE_FUNC, 0, "DCB_fBitFields", k_CommInfo_2,
     1},
    {"SerialClose", dispid::comm_info::kSerialClose, INVOKE_FUNC, 0, "Boolean", k_CommInfo_3, 1},
    {"GetProperties", dispid::comm_info::kGetProperties, INVOKE_FUNC, 0, "COMMPROP", k_CommInfo_4,
     1},
    {"About", dispid::comm_info::kAbout, INVOKE_FUNC, 0, nullptr, nullptr, 0},
};

// The event hands over a COMMPROP record as its third argument, the same record type that the
// GetProperties method returns.
const TLIB_PARAM k__CommInfo_0[] = {
    {"CommPort", "Integer", 0, 0, 0, 0},
    {"IsBusy", "Boolean", 0, 0, 0, 0},
    {"Prop", "COMMPROP", 1, 0, 0, 0},
};
// ErrMSG names its parameters differently from ErrorComm but has the same shape of number and
// text, with a port in front instead of a source at the end.
const TLIB_PARAM k__CommInfo_1[] = {
    {"PORTNR", "Integer", 0, 0, 0, 0},
    {"ERRNR", "Long", 0, 0, 0, 0},
    {"Description", "String", 0, 0, 0, 0},
};
// SerialExist is a method as well as an event. The method takes a port and returns SimpleInfo; the
// event has three parameters and no result. They stay apart because they belong to different
// interfaces and identifier groups.
const TLIB_MEMBER kMembers__CommInfo[] = {
    {"SerialExist", dispid::comm_info_events::kSerialExist, INVOKE_FUNC, 0, nullptr, k__CommInfo_0,
     3},
    {"ErrMSG", dispid::comm_info_events::kErrMSG, INVOKE_FUNC, 0, nullptr, k__CommInfo_1, 3},
};

// Belongs to the writer of CommOpen at position 1; the reader at position 0 has no parameters.
const TLIB_PARAM k_ILinkora_1[] = {
    {"value", "Boolean", 1, 0, 0, 0},
};
// Position 4 is OutputData, the last member; InputData and InputCount before it are only read and
// need no table.
const TLIB_PARAM k_ILinkora_4[] = {
    {"value", "String", 1, 0, 0, 0},
};
// The link seen from outside: CommOpen can be read and written, InputData and InputCount only
// read, and OutputData only written. OutputData is a property here, whereas _Comm offers it as a
// method with a time-out.
const TLIB_MEMBER kMembers_ILinkora[] = {
    {"CommOpen", dispid::linkora::kCommOpen, INVOKE_PROPERTYGET, 0, "Boolean", nullptr, 0},
    {"CommOpen", dispid::linkora::kCommOpen, INVOKE_PROPERTYPUT, 0, nullptr, k_ILinkora_1, 1},
    {"InputData", dispid::linkora::kInputData, INVOKE_PROPERTYGET, 0, "String", nullptr, 0},
    {"InputCount", dispid::linkora::kInputCount, INVOKE_PROPERTYGET, 0, "Long", nullptr, 0},
    {"OutputData", dispid::linkora::kOutputData, INVOKE_PROPERTYPUT, 0, nullptr, k_ILinkora_4, 1},
};

// The last column is the byte offset. Integer and Boolean both take 2 bytes in Automation, so the
// three fields lie at 0, 2 and 4 and the record is 6 bytes long, the size given in kTypes.
const TLIB_FIELD kFieldsSimpleInfo[] = {
    {"PortNumber", "Integer", 0},
    {"IsBusy", "Boolean", 2},
    {"Exist", "Boolean", 4},
};

// Spreads the flags that a DCB packs into one Long over separate fields. A Boolean takes 2 bytes
// and an enumeration 4, so DtrControl at 8 pushes the next field to 12. AbortOnError ends at 30,
// and Dummy2 starts at 32 because a Long is aligned to 4, which makes the record 36 bytes long.
const TLIB_FIELD kFieldsDCB_fBitFields[] = {
    {"Binary", "Boolean", 0},
    {"Parity", "Boolean", 2},
    {"OutxCtsFlow", "Boolean", 4},
    {"OutxDsrFlow", "Boolean", 6},
    {"DtrControl", "enDtrControl", 8},
    {"DsrSensitivity", "Boolean", 12},
    {"TXContinueOnXoff", "Boolean", 14},
    {"OutX", "Boolean", 16},
    {"InX", "Boolean", 18},
    {"ErrorChar", "Boolean", 20},
    {"Null", "Boolean", 22},
    {"RtsControl", "enRtsControl", 24},
    {"AbortOnError", "Boolean", 28},
    {"Dummy2", "Long", 32},
};

// Follows the Win32 DCB structure of 28 bytes. The flags take the single Long at offset 8. The
// eight Byte fields run from 18 to 25 without gaps, so the closing Integer falls on the even
// offset 26 and ends the record at 28.
const TLIB_FIELD kFieldsDCB[] = {
    {"DCBlength", "Long", 0},     {"BaudRate", "enBaudRate", 4}, {"fBitFields", "Long", 8},
    {"wReserved", "Integer", 12}, {"XonLim", "Integer", 14},     {"XoffLim", "Integer", 16},
    {"ByteSize", "Byte", 18},     {"Parity", "Byte", 19},        {"StopBits", "Byte", 20},
    {"XonChar", "Byte", 21},      {"XoffChar", "Byte", 22},      {"ErrorChar", "Byte", 23},
    {"EofChar", "Byte", 24},      {"EvtChar", "Byte", 25},       {"wReserved1", "Integer", 26},
};

// Embeds a whole DCB at offset 8; with its 28 bytes the next field starts at 36. A change in the
// size of DCB would move the fields after it. The single Byte at 48 ends at 49, and alignment to 4
// rounds the record up to 52.
const TLIB_FIELD kFieldsCOMMCONFIG[] = {
    {"dwSize", "Long", 0},
    {"wVersion", "Integer", 4},
    {"wReserved", "Integer", 6},
    {"dcbx", "DCB", 8},
    {"dwProviderSubType", "Long", 36},
    {"dwProviderOffset", "Long", 40},
    {"dwProviderSize", "Long", 44},
    {"wcProviderData", "Byte", 48},
};

// The baud fields at 20 and 36 share the bit coding of enMaxBaud. The two Integers at 40 and 42
// stay untyped numbers, as a 4-byte enumeration would not fit in their 2 bytes. The final array
// holds two Integers, so 60 plus 4 gives the record size 64.
const TLIB_FIELD kFieldsCOMMPROP[] = {
    {"wPacketLength", "Integer", 0},
    {"wPacketVersion", "Integer", 2},
    {"dwServiceMask", "Long", 4},
    {"dwReserved1", "Long", 8},
    {"dwMaxTxQueue", "Long", 12},
    {"dwMaxRxQueue", "Long", 16},
    {"dwMaxBaud", "enMaxBaud", 20},
    {"dwProvSubType", "enProvSubType", 24},
    {"dwProvCapabilities", "enProvCapabilities", 28},
    {"dwSettableParams", "enSettableParams", 32},
    {"dwSettableBaud", "enMaxBaud", 36},
    {"wSettableData", "Integer", 40},
    {"wSettableStopParity", "Integer", 42},
    {"dwCurrentTxQueue", "Long", 44},
    {"dwCurrentRxQueue", "Long", 48},
    {"dwProvSpec1", "Long", 52},
    {"dwProvSpec2", "Long", 56},
    {"wcProvChar", "Integer(0 To 1)", 60},
};

// Five Longs in a row: the last starts at 16, so the record is 20 bytes long.
const TLIB_FIELD kFieldsCOMMTIMEOUTS[] = {
    {"ReadIntervalTimeout", "Long", 0},        {"ReadTotalTimeoutMultiplier", "Long", 4},
    {"ReadTotalTimeoutConstant", "Long", 8},   {"WriteTotalTimeoutMultiplier", "Long", 12},
    {"WriteTotalTimeoutConstant", "Long", 16},
};

// The status bits come first as a 4-byte enumeration whose values are named in
// kConstantsenCOMSTAT_fBitFields, followed by two Longs; the record has 12 bytes.
const TLIB_FIELD kFieldsCOMSTAT[] = {
    {"fBitFields", "enCOMSTAT_fBitFields", 0},
    {"cbInQue", "Long", 4},
    {"cbOutQue", "Long", 8},
};

// The event handle is a Long of 4 bytes, which is the 32-bit layout of the structure; five fields
// of 4 bytes give 20.
const TLIB_FIELD kFieldsOVERLAPPED[] = {
    {"Internal", "Long", 0},    {"InternalHigh", "Long", 4}, {"offset", "Long", 8},
    {"OffsetHigh", "Long", 12}, {"hEvent", "Long", 16},
};

// The descriptor pointer takes a 4-byte Long, again the 32-bit layout, and bInheritHandle is a
// Long because a Win32 BOOL has 4 bytes, unlike an Automation Boolean with 2.
const TLIB_FIELD kFieldsSECURITY_ATTRIBUTES[] = {
    {"nLength", "Long", 0},
    {"lpSecurityDescriptor", "Long", 4},
    {"bInheritHandle", "Long", 8},
};

// The values number the link kinds and are not flags. They are used by the CommSource property and
// by the Source parameter of the error members.
const TLIB_CONST kConstantsenCommSource[] = {
    {"None", 0},
    {"TCP", 1},
    {"Serial", 2},
};

// The names starting with H spell their value in hexadecimal: H10 is 16 and HF0000 is 983040. The
// names starting with DEC_ spell it in decimal and repeat the numbers of enBaudRate.
const TLIB_CONST kConstantsenConst[] = {
    {"H0", 0},
    {"H1", 1},
    {"H2", 2},
    {"H3", 3},
    {"H4", 4},
    {"H8", 8},
    {"H10", 16},
    {"H20", 32},
    {"H40", 64},
    {"H80", 128},
    {"H100", 256},
    {"H200", 512},
    {"H400", 1024},
    {"H800", 2048},
    {"H1000", 4096},
    {"H2000", 8192},
    {"H4000", 16384},
    {"H8000", 32768},
    {"H10000", 65536},
    {"H20000", 131072},
    {"H40000", 262144},
    {"H80000", 524288},
    {"H100000", 1048576},
    {"H200000", 2097152},
    {"H400000", 4194304},
    {"H800000", 8388608},
    {"H1000000", 16777216},
    {"H2000000", 33554432},
    {"H4000000", 67108864},
    {"H8000000", 134217728},
    {"H10000000", 268435456},
    {"H20000000", 536870912},
    {"H40000000", 1073741824},
    {"H80000000", static_cast<LONG>(0x80000000u)},
    {"HF0000", 983040},
    {"H1F0000", 2031616},
    {"HFF", 255},
    {"HFFFF", 65535},
    {"MAXDWORD", 65535},
    {"ERROR_INVALID_PARAMETER", 87},
    {"ERROR_IO_INCOMPLETE", 996},
    {"ERROR_IO_PENDING", 997},
    {"INVALID_HANDLE_VALUE", -1},
    {"DEC_110", 110},
    {"DEC_300", 300},
    {"DEC_600", 600},
    {"DEC_1200", 1200},
    {"DEC_2400", 2400},
    {"DEC_4800", 4800},
    {"DEC_9600", 9600},
    {"DEC_14400", 14400},
    {"DEC_19200", 19200},
    {"DEC_38400", 38400},
    {"DEC_56000", 56000},
    {"DEC_57600", 57600},
    {"DEC_115200", 115200},
    {"DEC_128000", 128000},
    {"DEC_256000", 256000},
};

// One bit per word length, so a set of lengths fits one number: 7 and 8 data bits together are 4 +
// 8 = 12. Only DATABITS_8 happens to equal its own length.
const TLIB_CONST kConstantsenSettableData[] = {
    {"DATABITS_5", 1}, {"DATABITS_6", 2},   {"DATABITS_7", 4},
    {"DATABITS_8", 8}, {"DATABITS_16", 16}, {"DATABITS_16X", 32},
};

// Two groups of bits in one 16-bit number: stop bits occupy the low byte and parities start at
// 256. One stop bit with no parity is 1 + 256 = 257.
const TLIB_CONST kConstantsenSettableStopParity[] = {
    {"STOPBITS_10", 1},  {"STOPBITS_15", 2},    {"STOPBITS_20", 4},    {"PARITY_NONE", 256},
    {"PARITY_ODD", 512}, {"PARITY_EVEN", 1024}, {"PARITY_MARK", 2048}, {"PARITY_SPACE", 4096},
};

// Each rate is a bit, not a number of bauds: 9600 is 2048, and 9600 with 19200 is 2048 + 8192 =
// 10240. The bits do not follow the speeds throughout, since 115200 has a lower bit than 57600, so
// comparing values does not rank rates. Do not mix these values with those of enBaudRate.
const TLIB_CONST kConstantsenMaxBaud[] = {
    {"BAUD_075", 1},      {"BAUD_110", 2},         {"BAUD_134_5", 4},      {"BAUD_150", 8},
    {"BAUD_300", 16},     {"BAUD_600", 32},        {"BAUD_1200", 64},      {"BAUD_1800", 128},
    {"BAUD_2400", 256},   {"BAUD_4800", 512},      {"BAUD_7200", 1024},    {"BAUD_9600", 2048},
    {"BAUD_14400", 4096}, {"BAUD_19200", 8192},    {"BAUD_38400", 16384},  {"BAUD_56K", 32768},
    {"BAUD_128K", 65536}, {"BAUD_115200", 131072}, {"BAUD_57600", 262144}, {"BAUD_USER", 268435456},
};

// Plain codes that exclude one another: PST_RS422 is 3 and does not mean RS232 together with a
// parallel port. They must be compared for equality, not tested by bits.
const TLIB_CONST kConstantsenProvSubType[] = {
    {"PST_UNSPECIFIED", 0}, {"PST_RS232", 1},          {"PST_PARALLELPORT", 2},
    {"PST_RS422", 3},       {"PST_RS423", 4},          {"PST_RS449", 5},
    {"PST_FAX", 33},        {"PST_SCANNER", 34},       {"PST_NETWORK_BRIDGE", 256},
    {"PST_LAT", 257},       {"PST_TCPIP_TELNET", 258}, {"PST_X25", 259},
};

// Ten separate bits from 1 to 512, which add up to 1023 when set together. Test a capability with
// a bitwise and, not by equality.
const TLIB_CONST kConstantsenProvCapabilities[] = {
    {"PCF_DTRDSR", 1},         {"PCF_RTSCTS", 2},        {"PCF_RLSD", 4},
    {"PCF_PARITY_CHECK", 8},   {"PCF_XONXOFF", 16},      {"PCF_SETXCHAR", 32},
    {"PCF_TOTALTIMEOUTS", 64}, {"PCF_INTTIMEOUTS", 128}, {"PCF_SPECIALCHARS", 256},
    {"PCF_16BITMODE", 512},
};

// Bits telling which settings can be changed. Baud rate and data bits together are 2 + 4 = 6.
const TLIB_CONST kConstantsenSettableParams[] = {
    {"SP_PARITY", 1},       {"SP_BAUD", 2},          {"SP_DATABITS", 4}, {"SP_STOPBITS", 8},
    {"SP_HANDSHAKING", 16}, {"SP_PARITY_CHECK", 32}, {"SP_RLSD", 64},
};

// Several errors can be reported in one number: an overrun with a framing error gives 2 + 8 = 10.
// The values jump from 16 to 256 and from 4096 to 32768, so the bits between them have no name
// here.
const TLIB_CONST kConstantsenClearCommError_Errors[] = {
    {"CE_RXOVER", 1}, {"CE_OVERRUN", 2},  {"CE_RXPARITY", 4}, {"CE_FRAME", 8},
    {"CE_BREAK", 16}, {"CE_TXFULL", 256}, {"CE_PTO", 512},    {"CE_IOE", 1024},
    {"CE_DNS", 2048}, {"CE_OOP", 4096},   {"CE_MODE", 32768},
};

// The value is the rate itself, as the BaudRate field of a DCB expects it; enMaxBaud codes the
// same rates as bits.
const TLIB_CONST kConstantsenBaudRate[] = {
    {"CBR_110", 110},       {"CBR_300", 300},       {"CBR_600", 600},       {"CBR_1200", 1200},
    {"CBR_2400", 2400},     {"CBR_4800", 4800},     {"CBR_9600", 9600},     {"CBR_14400", 14400},
    {"CBR_19200", 19200},   {"CBR_38400", 38400},   {"CBR_56000", 56000},   {"CBR_57600", 57600},
    {"CBR_115200", 115200}, {"CBR_128000", 128000}, {"CBR_256000", 256000},
};

// Listed by name, not by value: the codes run from 0 for none to 4 for space. The Parity field of
// DCB is a single Byte, so it holds these codes without carrying this type.
const TLIB_CONST kConstantsenParity[] = {
    {"EVENPARITY", 2}, {"MARKPARITY", 3}, {"NOPARITY", 0}, {"ODDPARITY", 1}, {"SPACEPARITY", 4},
};

// A code, not a count: 0 means one stop bit, 1 means one and a half and 2 means two.
const TLIB_CONST kConstantsenStopBits[] = {
    {"ONESTOPBIT", 0},
    {"ONE5STOPBITS", 1},
    {"TWOSTOPBITS", 2},
};

// One function number per call, not a set of bits: SETRTS is 3 and is unrelated to SETXOFF 1 and
// SETXON 2. The set and clear functions come in pairs: 3 and 4 for RTS, 5 and 6 for DTR, 8 and 9
// for break.
const TLIB_CONST kConstantsenEscapeCommFunction_Func[] = {
    {"CLRBREAK", 9}, {"CLRDTR", 6}, {"CLRRTS", 4},  {"SETBREAK", 8},
    {"SETDTR", 5},   {"SETRTS", 3}, {"SETXOFF", 1}, {"SETXON", 2},
};

// Event bits that can be combined: a received character and an empty transmitter give 1 + 4 = 5.
// It has four names that enSetCommMask_EvtMask lacks: EV_EVENT1, EV_EVENT2, EV_PERR and
// EV_RX80FULL.
const TLIB_CONST kConstantsenGetCommMask_EvtMask[] = {
    {"EV_BREAK", 64},    {"EV_CTS", 8},         {"EV_DSR", 16},   {"EV_ERR", 128},
    {"EV_EVENT1", 2048}, {"EV_EVENT2", 4096},   {"EV_PERR", 512}, {"EV_RING", 256},
    {"EV_RLSD", 32},     {"EV_RX80FULL", 1024}, {"EV_RXCHAR", 1}, {"EV_RXFLAG", 2},
    {"EV_TXEMPTY", 4},
};

// Abort and clear are separate bits for each direction. Ending pending reads and emptying the
// receive buffer takes 2 + 8 = 10; both directions together take 15.
const TLIB_CONST kConstantsenPurgeComm_Flags[] = {
    {"PURGE_TXABORT", 1},
    {"PURGE_RXABORT", 2},
    {"PURGE_TXCLEAR", 4},
    {"PURGE_RXCLEAR", 8},
};

// The lowest seven bits of the first field of COMSTAT. EOF stands here as quoted text, so the C
// macro of that name does not replace it.
const TLIB_CONST kConstantsenCOMSTAT_fBitFields[] = {
    {"CtsHold", 1},   {"DsrHold", 2}, {"RlsdHold", 4}, {"XoffHold", 8},
    {"XoffSent", 16}, {"EOF", 32},    {"Txim", 64},
};

// The nine event names it shares with enGetCommMask_EvtMask have the same values there and must
// stay equal, so a mask that was set can be read back. NO_EVENTS is 0 and has no bit to test.
const TLIB_CONST kConstantsenSetCommMask_EvtMask[] = {
    {"EV_BREAK", 64}, {"EV_CTS", 8},    {"EV_DSR", 16},   {"EV_ERR", 128},   {"EV_RING", 256},
    {"EV_RLSD", 32},  {"EV_RXCHAR", 1}, {"EV_RXFLAG", 2}, {"EV_TXEMPTY", 4}, {"NO_EVENTS", 0},
};

// 0 shares nothing; the other values are bits, so sharing for reading and writing is 1 + 2 = 3.
const TLIB_CONST kConstantsenCreateFile_ShareMode[] = {
    {"NO_SHARE", 0},
    {"FILE_SHARE_DELETE", 4},
    {"FILE_SHARE_READ", 1},
    {"FILE_SHARE_WRITE", 2},
};

// GENERIC_READ uses the top bit, which fits the signed LONG only through the cast and appears as a
// negative number. Some names are sums of others: STANDARD_RIGHTS_REQUIRED is 65536 + 131072 +
// 262144 + 524288 = 983040, and adding SYNCHRONIZE gives STANDARD_RIGHTS_ALL, 2031616. The read,
// write and execute variants of STANDARD_RIGHTS all equal READ_CONTROL.
const TLIB_CONST kConstantsenCreateFile_DesiredAccess[] = {
    {"ZERO", 0},
    {"GENERIC_READ", static_cast<LONG>(0x80000000u)},
    {"GENERIC_WRITE", 1073741824},
    {"GENERIC_ALL", 268435456},
    {"GENERIC_EXECUTE", 536870912},
    {"Delete", 65536},
    {"READ_CONTROL", 131072},
    {"WRITE_DAC", 262144},
    {"WRITE_OWNER", 524288},
    {"SYNCHRONIZE", 1048576},
    {"STANDARD_RIGHTS_REQUIRED", 983040},
    {"STANDARD_RIGHTS_READ", 131072},
    {"STANDARD_RIGHTS_WRITE", 131072},
    {"STANDARD_RIGHTS_EXECUTE", 131072},
    {"STANDARD_RIGHTS_ALL", 2031616},
    {"SPECIFIC_RIGHTS_ALL", 65535},
    {"ACCESS_SYSTEM_SECURITY", 16777216},
    {"MAXIMUM_ALLOWED", 33554432},
};

// Exactly one of the codes 1 to 5 applies: OPEN_EXISTING is 3 and is not a combination of
// CREATE_NEW and CREATE_ALWAYS.
const TLIB_CONST kConstantsenCreateFile_CreationDisposition[] = {
    {"CREATE_ALWAYS", 2}, {"CREATE_NEW", 1},        {"OPEN_ALWAYS", 4},
    {"OPEN_EXISTING", 3}, {"TRUNCATE_EXISTING", 5},
};

// The file attributes use the low bits and the FILE_FLAG values the high ones, so both can be
// added: a normal file with overlapped access is 128 + 1073741824 = 1073741952.
// FILE_FLAG_WRITE_THROUGH is the top bit and needs the cast to fit a signed LONG.
const TLIB_CONST kConstantsenCreateFile_FlagsAndAttributes[] = {
    {"FILE_ATTRIBUTE_ARCHIVE", 32},
    {"FILE_ATTRIBUTE_ENCRYPTED", 16384},
    {"FILE_ATTRIBUTE_HIDDEN", 2},
    {"FILE_ATTRIBUTE_NORMAL", 128},
    {"FILE_ATTRIBUTE_NOT_CONTENT_INDEXED", 8192},
    {"FILE_ATTRIBUTE_OFFLINE", 4096},
    {"FILE_ATTRIBUTE_READONLY", 1},
    {"FILE_ATTRIBUTE_SYSTEM", 4},
    {"FILE_ATTRIBUTE_TEMPORARY", 256},
    {"FILE_FLAG_BACKUP_SEMANTICS", 33554432},
    {"FILE_FLAG_DELETE_ON_CLOSE", 67108864},
    {"FILE_FLAG_NO_BUFFERING", 536870912},
    {"FILE_FLAG_OPEN_NO_RECALL", 1048576},
    {"FILE_FLAG_OPEN_REPARSE_POINT", 2097152},
    {"FILE_FLAG_OVERLAPPED", 1073741824},
    {"FILE_FLAG_POSIX_SEMANTICS", 16777216},
    {"FILE_FLAG_RANDOM_ACCESS", 268435456},
    {"FILE_FLAG_SEQUENTIAL_SCAN", 134217728},
    {"FILE_FLAG_WRITE_THROUGH", static_cast<LONG>(0x80000000u)},
    {"SECURITY_ANONYMOUS", 1},
    {"SECURITY_CONTEXT_TRACKING", 262144},
    {"SECURITY_DELEGATION", 4},
    {"SECURITY_EFFECTIVE_ONLY", 524288},
    {"SECURITY_IDENTIFICATION", 2},
    {"SECURITY_IMPERSONATION", 3},
};

// The flags start at 256 because the low byte, covered by the mask 255, holds a line width.
// Reading a system message without replacing its inserts takes 4096 + 512 = 4608.
const TLIB_CONST kConstantsenFormatMessage_Flags[] = {
    {"FORMAT_NULL", 0},
    {"FORMAT_MESSAGE_ALLOCATE_BUFFER", 256},
    {"FORMAT_MESSAGE_IGNORE_INSERTS", 512},
    {"FORMAT_MESSAGE_FROM_STRING", 1024},
    {"FORMAT_MESSAGE_FROM_HMODULE", 2048},
    {"FORMAT_MESSAGE_FROM_SYSTEM", 4096},
    {"FORMAT_MESSAGE_ARGUMENT_ARRAY", 8192},
    {"FORMAT_MESSAGE_MAX_WIDTH_MASK", 255},
};

const TLIB_CONST kConstantsenDeviceIoControl_IoControlCode[] = {
    {"IOCTL_SERIAL_LSRMST_INSERT", 66},
};

// Consecutive codes from 0 to 3, to be compared for equality; 3 is a kind of its own, not 1 and 2
// together.
const TLIB_CONST kConstantsenDeviceIoControl_EventTypes[] = {
    {"SERIAL_LSRMST_ESCAPE", 0},
    {"SERIAL_LSRMST_LSR_DATA", 1},
    {"SERIAL_LSRMST_LSR_NODATA", 2},
    {"SERIAL_LSRMST_MST", 3},
};

// Type of the DtrControl field at offset 8 of DCB_fBitFields. The values are modes that exclude
// one another, which is why the field cannot be a Boolean like its neighbours.
const TLIB_CONST kConstantsenDtrControl[] = {
    {"DTR_CONTROL_DISABLE", 0},
    {"DTR_CONTROL_ENABLE", 1},
    {"DTR_CONTROL_HANDSHAKE", 2},
};

// Type of the RtsControl field at offset 24 of DCB_fBitFields. It has one mode more than DTR, the
// toggle mode 3.
const TLIB_CONST kConstantsenRtsControl[] = {
    {"RTS_CONTROL_DISABLE", 0},
    {"RTS_CONTROL_ENABLE", 1},
    {"RTS_CONTROL_HANDSHAKE", 2},
    {"RTS_CONTROL_TOGGLE", 3},
};

// A control has two default interfaces, one per direction: _Comm, which hosts call, and __Comm,
// marked as a source, which the control calls on the host. Without the source flag a host would
// not recognize __Comm as the event interface.
const TLIB_IMPL kImplsComm[] = {
    {"_Comm", IMPLTYPEFLAG_FDEFAULT},
    {"__Comm", IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE},
};

// The same pairing as for Comm: one underscore for the called interface, two for the events.
const TLIB_IMPL kImplsCommInfo[] = {
    {"_CommInfo", IMPLTYPEFLAG_FDEFAULT},
    {"__CommInfo", IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE},
};

// No source entry, so the class announces no events; the same holds for the next two classes.
const TLIB_IMPL kImplsILinkora[] = {
    {"_ILinkora", IMPLTYPEFLAG_FDEFAULT},
};

// The interface _cCommApi has an empty member list in kTypes, so this class shows its hosts no
// members of its own.
const TLIB_IMPL kImplscCommApi[] = {
    {"_cCommApi", IMPLTYPEFLAG_FDEFAULT},
};

// The name must match the _cCommSupport entry of kTypes, as the link between class and interface
// is made by text.
const TLIB_IMPL kImplscCommSupport[] = {
    {"_cCommSupport", IMPLTYPEFLAG_FDEFAULT},
};

// Expands to two initializers, the array and its length, so a table handed over this way can grow
// without a count to maintain. std::size accepts an array but not a plain pointer, which guards
// against a wrong length.
#define LIST(array) array, static_cast<UINT>(std::size(array))
// Fills the pointer and count of a list that does not apply. A type entry ends in four such pairs,
// in the order members, fields, constants, implemented interfaces.
#define NONE nullptr, 0

// Joins the tables above. The number after the flags is the size in bytes: 0 for interfaces and
// classes, 4 for enumerations and the record length for records, which must agree with the last
// field offset plus its padding. Interfaces fill the member list, records the fields, enumerations
// the constants and classes the implemented interfaces. The two event interfaces lack the dual and
// Automation flags that the called interfaces carry. Other tables and findType refer to entries by
// name, so renaming one means changing those texts too.
const TLIB_TYPE kTypes[] = {
    {TKIND_DISPATCH, "_Comm", kCommInterfaceId,
     TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION |
         TYPEFLAG_FDISPATCHABLE,
     0, LIST(kMembers_Comm), NONE, NONE, NONE},
    {TKIND_COCLASS, "Comm", kCommClassId, TYPEFLAG_FCONTROL, 0, NONE, NONE, NONE, LIST(kImplsComm)},
    {TKIND_DISPATCH,
     "_ILinkora",
     {0x21FB8B99, 0xAA0C, 0x4DB6, {0xA2, 0xD7, 0xC2, 0x21, 0xEA, 0x33, 0x54, 0x9F}},
     TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION |
         TYPEFLAG_FDISPATCHABLE,
     0,
     LIST(kMembers_ILinkora),
     NONE,
     NONE,
     NONE},
    {TKIND_COCLASS,
     "ILinkora",
     {0x701D34BE, 0xE201, 0x42AC, {0xB8, 0x78, 0x38, 0xC3, 0x4B, 0xAF, 0xC6, 0xFD}},
     TYPEFLAG_FAPPOBJECT | TYPEFLAG_FCANCREATE | TYPEFLAG_FPREDECLID,
     0,
     NONE,
     NONE,
     NONE,
     LIST(kImplsILinkora)},
    {TKIND_DISPATCH, "_CommInfo", kCommInfoInterfaceId,
     TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION |
         TYPEFLAG_FDISPATCHABLE,
     0, LIST(kMembers_CommInfo), NONE, NONE, NONE},
    {TKIND_COCLASS, "CommInfo", kCommInfoClassId, TYPEFLAG_FCONTROL, 0, NONE, NONE, NONE,
     LIST(kImplsCommInfo)},
    {TKIND_DISPATCH,
     "_cCommApi",
     {0xCFED4B70, 0x7F6D, 0x4F2A, {0x88, 0xE6, 0xB6, 0x19, 0xA8, 0x12, 0xCA, 0x1D}},
     TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION |
         TYPEFLAG_FDISPATCHABLE,
     0,
     NONE,
     NONE,
     NONE,
     NONE},
    {TKIND_COCLASS,
     "cCommApi",
     {0x425D27F4, 0xC497, 0x4BBE, {0x8D, 0xF7, 0xDE, 0xDE, 0xD5, 0xB6, 0x4C, 0x83}},
     TYPEFLAG_FAPPOBJECT | TYPEFLAG_FCANCREATE | TYPEFLAG_FPREDECLID,
     0,
     NONE,
     NONE,
     NONE,
     LIST(kImplscCommApi)},
    {TKIND_DISPATCH,
     "_cCommSupport",
     {0xC5ECFE95, 0x2D82, 0x4710, {0xB7, 0xE9, 0x17, 0x6D, 0xE1, 0x47, 0xA5, 0xD7}},
     TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION |
         TYPEFLAG_FDISPATCHABLE,
     0,
     NONE,
     NONE,
     NONE,
     NONE},
    {TKIND_COCLASS,
     "cCommSupport",
     {0xB1591741, 0xE368, 0x49BE, {0x82, 0x18, 0xE8, 0x5D, 0x31, 0x25, 0x00, 0x20}},
     TYPEFLAG_FCANCREATE,
     0,
     NONE,
     NONE,
     NONE,
     LIST(kImplscCommSupport)},
    {TKIND_DISPATCH, "__Comm", kCommEventsId,
     TYPEFLAG_FHIDDEN | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FDISPATCHABLE, 0, LIST(kMembers__Comm),
     NONE, NONE, NONE},
    {TKIND_DISPATCH, "__CommInfo", kCommInfoEventsId,
     TYPEFLAG_FHIDDEN | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FDISPATCHABLE, 0,
     LIST(kMembers__CommInfo), NONE, NONE, NONE},
    {TKIND_ENUM,
     "enCommSource",
     {0x0FB5C5C6, 0x675F, 0x46DD, {0x8B, 0xCA, 0x69, 0x25, 0x29, 0x03, 0x6A, 0x46}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenCommSource),
     NONE},
    {TKIND_RECORD,
     "SimpleInfo",
     {0x080303CC, 0x78D4, 0x4820, {0xAA, 0x2A, 0xB3, 0xD4, 0x42, 0x51, 0xD8, 0x44}},
     0,
     6,
     NONE,
     LIST(kFieldsSimpleInfo),
     NONE,
     NONE},
    {TKIND_ENUM,
     "enConst",
     {0xDEED7DDC, 0x91AA, 0x48C3, {0xAC, 0x6D, 0x8C, 0xB0, 0xCF, 0xA8, 0x32, 0x60}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenConst),
     NONE},
    {TKIND_ENUM,
     "enSettableData",
     {0x2B1D1D43, 0xE394, 0x462B, {0xA4, 0x35, 0x30, 0x09, 0xD2, 0x30, 0xFD, 0x4F}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenSettableData),
     NONE},
    {TKIND_ENUM,
     "enSettableStopParity",
     {0xF099D707, 0xD4DB, 0x4FAA, {0x84, 0x65, 0xE9, 0xAB, 0xE6, 0x37, 0x04, 0x75}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenSettableStopParity),
     NONE},
    {TKIND_ENUM,
     "enMaxBaud",
     {0x62127DEA, 0x74D8, 0x40CC, {0x92, 0x38, 0x37, 0x37, 0x7D, 0x81, 0xE3, 0x06}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenMaxBaud),
     NONE},
    {TKIND_ENUM,
     "enProvSubType",
     {0x6B634001, 0x77BF, 0x4EF6, {0x9C, 0xF8, 0xAE, 0xA8, 0x96, 0x52, 0x50, 0x8E}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenProvSubType),
     NONE},
    {TKIND_ENUM,
     "enProvCapabilities",
     {0xDD329A0F, 0x6EB0, 0x4494, {0x8C, 0xE5, 0x96, 0xA3, 0xE2, 0x45, 0x6C, 0x11}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenProvCapabilities),
     NONE},
    {TKIND_ENUM,
     "enSettableParams",
     {0x84969284, 0x9705, 0x4B1A, {0xA0, 0x66, 0xD2, 0xD7, 0xF7, 0x2B, 0xE8, 0x19}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenSettableParams),
     NONE},
    {TKIND_ENUM,
     "enClearCommError_Errors",
     {0x9AF2E5D1, 0x8505, 0x4898, {0x9A, 0x7B, 0xC9, 0xCA, 0x98, 0x70, 0x8F, 0x86}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenClearCommError_Errors),
     NONE},
    {TKIND_ENUM,
     "enBaudRate",
     {0x0436043A, 0x5CA4, 0x45AB, {0x8F, 0x17, 0x4E, 0x5F, 0x20, 0x24, 0xE2, 0xE4}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenBaudRate),
     NONE},
    {TKIND_ENUM,
     "enParity",
     {0xE7BB314C, 0x7D25, 0x4510, {0x9F, 0x9D, 0x5D, 0x66, 0xD5, 0x71, 0x77, 0xDC}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenParity),
     NONE},
    {TKIND_ENUM,
     "enStopBits",
     {0xCC32874D, 0x54AF, 0x455A, {0x96, 0xF8, 0x23, 0x14, 0xBD, 0x97, 0x72, 0x6F}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenStopBits),
     NONE},
    {TKIND_ENUM,
     "enEscapeCommFunction_Func",
     {0xAB511F3F, 0x7593, 0x46DB, {0xB9, 0xDA, 0xD2, 0x73, 0x9C, 0x3B, 0xDE, 0x70}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenEscapeCommFunction_Func),
     NONE},
    {TKIND_ENUM,
     "enGetCommMask_EvtMask",
     {0x59CDD889, 0x2A11, 0x415C, {0x80, 0x25, 0xFA, 0x8B, 0xF3, 0x59, 0x89, 0xA2}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenGetCommMask_EvtMask),
     NONE},
    {TKIND_ENUM,
     "enPurgeComm_Flags",
     {0x51452C72, 0x9DE7, 0x4595, {0xBA, 0x0F, 0x76, 0xBE, 0x8E, 0xD6, 0x59, 0x40}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenPurgeComm_Flags),
     NONE},
    {TKIND_ENUM,
     "enCOMSTAT_fBitFields",
     {0xC1B83A5A, 0xF501, 0x4F1D, {0xB9, 0x1A, 0x28, 0x24, 0x32, 0xEE, 0x4F, 0xF2}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenCOMSTAT_fBitFields),
     NONE},
    {TKIND_ENUM,
     "enSetCommMask_EvtMask",
     {0x1BA439B2, 0x5CF2, 0x4AAA, {0xA5, 0x98, 0x7D, 0x26, 0xBC, 0x99, 0xC9, 0x8D}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenSetCommMask_EvtMask),
     NONE},
    {TKIND_ENUM,
     "enCreateFile_ShareMode",
     {0x06829441, 0xB0AB, 0x4B98, {0xBC, 0xD9, 0x77, 0x72, 0x21, 0x6B, 0xFB, 0x36}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenCreateFile_ShareMode),
     NONE},
    {TKIND_ENUM,
     "enCreateFile_DesiredAccess",
     {0xFBA821D8, 0x0668, 0x40CE, {0xA7, 0x89, 0x42, 0x48, 0xC9, 0xCD, 0x17, 0xCD}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenCreateFile_DesiredAccess),
     NONE},
    {TKIND_ENUM,
     "enCreateFile_CreationDisposition",
     {0xFB18618F, 0x4608, 0x48A7, {0x9D, 0xF9, 0x62, 0xDC, 0x1D, 0xD9, 0xF9, 0xF6}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenCreateFile_CreationDisposition),
     NONE},
    {TKIND_ENUM,
     "enCreateFile_FlagsAndAttributes",
     {0x18D15CA6, 0x8E91, 0x4C47, {0x84, 0xEC, 0xC1, 0xD3, 0x0E, 0xE2, 0x54, 0x81}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenCreateFile_FlagsAndAttributes),
     NONE},
    {TKIND_ENUM,
     "enFormatMessage_Flags",
     {0x9488B2C5, 0xB784, 0x4BAF, {0x90, 0x50, 0xBE, 0x97, 0xE4, 0x81, 0x85, 0x0C}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenFormatMessage_Flags),
     NONE},
    {TKIND_ENUM,
     "enDeviceIoControl_IoControlCode",
     {0x5A5336D6, 0xE3E3, 0x49CC, {0x80, 0x57, 0x56, 0xD0, 0x17, 0x47, 0xF9, 0x2D}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenDeviceIoControl_IoControlCode),
     NONE},
    {TKIND_ENUM,
     "enDeviceIoControl_EventTypes",
     {0x59471E86, 0x9819, 0x4247, {0x92, 0x75, 0x69, 0xCB, 0x14, 0x6E, 0x77, 0xA3}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenDeviceIoControl_EventTypes),
     NONE},
    {TKIND_RECORD,
     "DCB",
     {0x716B344C, 0x81DE, 0x4548, {0xBB, 0x0A, 0x30, 0x8D, 0xE0, 0x5F, 0x82, 0xB2}},
     0,
     28,
     NONE,
     LIST(kFieldsDCB),
     NONE,
     NONE},
    {TKIND_RECORD,
     "COMMCONFIG",
     {0x6582D73E, 0x6D3E, 0x4B14, {0x96, 0xB3, 0xEA, 0x86, 0x7E, 0x1B, 0xA2, 0x95}},
     0,
     52,
     NONE,
     LIST(kFieldsCOMMCONFIG),
     NONE,
     NONE},
    {TKIND_RECORD,
     "COMMPROP",
     {0x7774D458, 0xFB17, 0x4FBC, {0xB3, 0x84, 0xC4, 0x37, 0xB5, 0x36, 0xB1, 0xE0}},
     0,
     64,
     NONE,
     LIST(kFieldsCOMMPROP),
     NONE,
     NONE},
    {TKIND_RECORD,
     "COMMTIMEOUTS",
     {0x1DB17294, 0x38EC, 0x4765, {0x84, 0xE5, 0x44, 0xF9, 0x27, 0xEB, 0x2F, 0x6A}},
     0,
     20,
     NONE,
     LIST(kFieldsCOMMTIMEOUTS),
     NONE,
     NONE},
    {TKIND_RECORD,
     "COMSTAT",
     {0xEF2D873E, 0xAA7F, 0x431F, {0xAE, 0xAB, 0x49, 0xC7, 0x94, 0x0E, 0x0D, 0xC6}},
     0,
     12,
     NONE,
     LIST(kFieldsCOMSTAT),
     NONE,
     NONE},
    {TKIND_RECORD,
     "OVERLAPPED",
     {0x4FDF8F5A, 0x71DD, 0x406A, {0x91, 0x77, 0xE6, 0x92, 0x3D, 0xC9, 0xEB, 0x37}},
     0,
     20,
     NONE,
     LIST(kFieldsOVERLAPPED),
     NONE,
     NONE},
    {TKIND_RECORD,
     "SECURITY_ATTRIBUTES",
     {0x38F1B3BB, 0xA510, 0x453D, {0xB2, 0xAD, 0x6E, 0xFA, 0xF6, 0xD8, 0x22, 0xDE}},
     0,
     12,
     NONE,
     LIST(kFieldsSECURITY_ATTRIBUTES),
     NONE,
     NONE},
    {TKIND_ENUM,
     "enDtrControl",
     {0xF37ADD73, 0x0230, 0x4F1D, {0xB1, 0xEC, 0x81, 0x1D, 0x66, 0xD0, 0x76, 0x2E}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenDtrControl),
     NONE},
    {TKIND_ENUM,
     "enRtsControl",
     {0x69B227B4, 0x4C2B, 0x4B81, {0xBE, 0x45, 0x1E, 0x6F, 0x88, 0x94, 0x6C, 0x82}},
     0,
     4,
     NONE,
     NONE,
     LIST(kConstantsenRtsControl),
     NONE},
    {TKIND_RECORD,
     "DCB_fBitFields",
     {0x129B2F01, 0xD3CC, 0x4319, {0x98, 0x0C, 0xA5, 0xBD, 0x02, 0x4C, 0xFE, 0x3B}},
     0,
     36,
     NONE,
     LIST(kFieldsDCB_fBitFields),
     NONE,
     NONE},
};

#undef LIST
#undef NONE

} // namespace

// The description is a static that refers to kTypes without copying it, so the reference stays
// valid while the library is loaded and callers must not free it. The number of types is computed
// from the array and follows it when an entry is added.
const TLIB_LIBRARY& typeLibrary() {
    static const TLIB_LIBRARY library = {"Quorvel_2",
                                         kLibraryId,
                                         1,
                                         0,
                                         1033,
                                         LIBFLAG_FCONTROL,
                                         "Kolvaro SerialAPI & Net v2.1",
                                         nullptr,
                                         kTypes,
                                         static_cast<UINT>(std::size(kTypes))};
    return library;
}

// Searches in table order and compares whole names with regard to case, so "Comm", "_Comm" and
// "__Comm" are three different types. The result points into kTypes and belongs to the table. The
// name must not be null, because strcmp reads it.
const TLIB_TYPE* findType(const char* name) {
    for (const TLIB_TYPE& type : kTypes)
        if (std::strcmp(type.name, name) == 0)
            return &type;
    // An unknown name gives null. serverClasses reads the identifier from the result without a
    // test, so the names it asks for must stay in kTypes.
    return nullptr;
}

} // namespace portlynx
