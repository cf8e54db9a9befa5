/*
 * Defines the handle values, flag bits and records that callers and the port functions exchange. A
 * DCB carries the line settings through BuildCommDCBA, SetCommState and GetCommState, while
 * SetCommTimeouts stores a COMMTIMEOUTS that each later read and write works from. ClearCommError
 * fills a COMSTAT and GetCommProperties a COMMPROP, the latter from the bit sets near the end. The
 * assertions at the foot stop the build when a record's size or a checked offset changes.
 */
#pragma once
// The records and constants of the serial communication functions, laid out byte for byte as
// the 32-bit platform lays them out, so that they can travel as automation records unchanged.
#include "platform/core/win32_types.h"

#include <cstddef>
#include <cstdint>

namespace win32 {

// A port handle is a 32-bit value; the invalid handle is all ones.
inline HANDLE handleFromLong(std::int32_t value) {
    // Going through intptr_t extends the sign, so -1 becomes all ones at the full width of a
    // pointer and not just in its low 32 bits.
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(value));
}
inline std::int32_t longFromHandle(HANDLE handle) {
    // Keeps the low 32 bits, which brings back exactly the value that handleFromLong was given.
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(handle));
}
// Only const, because a reinterpret_cast cannot stand in a constant expression.
inline const HANDLE INVALID_HANDLE_VALUE = handleFromLong(-1);

// CreateFileA
inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD GENERIC_ALL = 0x10000000;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// PurgeComm
inline constexpr DWORD PURGE_TXABORT = 0x1;
inline constexpr DWORD PURGE_RXABORT = 0x2;
// PurgeComm acts on the two clear bits; the abort bits alone flush nothing.
inline constexpr DWORD PURGE_TXCLEAR = 0x4;
inline constexpr DWORD PURGE_RXCLEAR = 0x8;

// As ReadIntervalTimeout, with both read totals 0, it makes ReadFile return without waiting.
inline constexpr DWORD MAXDWORD = 0xFFFFFFFF;

// The descriptor is held as a DWORD; a native pointer would take 8 bytes on a 64-bit machine and
// break the size of 12.
struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    DWORD lpSecurityDescriptor;
    DWORD bInheritHandle;
};

// The event is a DWORD and not a HANDLE for the same reason: the record has to stay at 20 bytes.
struct OVERLAPPED {
    DWORD Internal;
    DWORD InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    DWORD hEvent;
};

// Times are in milliseconds. The multipliers count per byte requested, and a multiplier and
// constant that are both 0 mean no total limit.
struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};

// ClearCommError leaves the flag word at 0 and fills only the two byte counts.
struct COMSTAT {
    DWORD fBitFields;
    DWORD cbInQue;
    DWORD cbOutQue;
};

// The device control block. Its flag word packs the fields below into bits.
struct DCB {
    // SetCommState and BuildCommDCBA write the size, 28, here themselves, whatever the caller had
    // put in.
    DWORD DCBlength;
    DWORD BaudRate;
    DWORD fBitFields;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    // Three DWORDs and three WORDs come before this, so it sits at 12 + 6 = 18. The eight single
    // bytes from here end at 26, where the last WORD fits without padding.
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};

// The fields of DCB::fBitFields.
inline constexpr DWORD DCB_fBinary = 0x1;
// BuildCommDCBA sets or clears this together with DCB::Parity, so the two agree after a "parity="
// setting.
inline constexpr DWORD DCB_fParity = 0x2;
inline constexpr DWORD DCB_fOutxCtsFlow = 0x4;
inline constexpr DWORD DCB_fOutxDsrFlow = 0x8;
inline constexpr DWORD DCB_fDtrControl = 0x30; // two bits, DTR_CONTROL_* shifted by 4
inline constexpr DWORD DCB_fDsrSensitivity = 0x40;
inline constexpr DWORD DCB_fTXContinueOnXoff = 0x80;
inline constexpr DWORD DCB_fOutX = 0x100;
inline constexpr DWORD DCB_fInX = 0x200;
inline constexpr DWORD DCB_fErrorChar = 0x400;
inline constexpr DWORD DCB_fNull = 0x800;
inline constexpr DWORD DCB_fRtsControl = 0x3000; // two bits, RTS_CONTROL_* shifted by 12
inline constexpr DWORD DCB_fAbortOnError = 0x4000;
// Each shift is the position of the lowest bit of its mask, 0x30 and 0x3000; a mask and its shift
// must change together.
inline constexpr int kDtrControlShift = 4;
inline constexpr int kRtsControlShift = 12;

inline constexpr DWORD DTR_CONTROL_DISABLE = 0;
inline constexpr DWORD DTR_CONTROL_ENABLE = 1;
inline constexpr DWORD DTR_CONTROL_HANDSHAKE = 2;
inline constexpr DWORD RTS_CONTROL_DISABLE = 0;
inline constexpr DWORD RTS_CONTROL_ENABLE = 1;
inline constexpr DWORD RTS_CONTROL_HANDSHAKE = 2;
inline constexpr DWORD RTS_CONTROL_TOGGLE = 3;

// BuildCommDCBA takes a parity letter's position in its list as this number, so the values must
// stay in step with that list.
inline constexpr BYTE NOPARITY = 0;
inline constexpr BYTE ODDPARITY = 1;
inline constexpr BYTE EVENPARITY = 2;
inline constexpr BYTE MARKPARITY = 3;
inline constexpr BYTE SPACEPARITY = 4;

// These are codes and not counts: one stop bit is 0, and 1 stands for one and a half.
inline constexpr BYTE ONESTOPBIT = 0;
inline constexpr BYTE ONE5STOPBITS = 1;
inline constexpr BYTE TWOSTOPBITS = 2;

// The communication properties of a device.
struct COMMPROP {
    WORD wPacketLength;
    WORD wPacketVersion;
    DWORD dwServiceMask;
    DWORD dwReserved1;
    DWORD dwMaxTxQueue;
    DWORD dwMaxRxQueue;
    // Holds a single BAUD_ bit, that of the last rate offered, whereas dwSettableBaud collects the
    // bits of all the offered rates.
    DWORD dwMaxBaud;
    DWORD dwProvSubType;
    DWORD dwProvCapabilities;
    DWORD dwSettableParams;
    DWORD dwSettableBaud;
    // Two WORDs and nine DWORDs come before this, 4 + 36 = 40 bytes, as asserted below.
    WORD wSettableData;
    WORD wSettableStopParity;
    DWORD dwCurrentTxQueue;
    DWORD dwCurrentRxQueue;
    DWORD dwProvSpec1;
    DWORD dwProvSpec2;
    WORD wcProvChar[2];
};

inline constexpr DWORD SP_SERIALCOMM = 0x1;

inline constexpr DWORD PST_UNSPECIFIED = 0;
// Reported only when the driver describes the device as a UART; otherwise the subtype is
// PST_UNSPECIFIED.
inline constexpr DWORD PST_RS232 = 1;

inline constexpr DWORD PCF_RTSCTS = 0x2;
inline constexpr DWORD PCF_PARITY_CHECK = 0x8;
inline constexpr DWORD PCF_XONXOFF = 0x10;
inline constexpr DWORD PCF_SETXCHAR = 0x20;
inline constexpr DWORD PCF_TOTALTIMEOUTS = 0x40;

inline constexpr DWORD SP_PARITY = 0x1;
inline constexpr DWORD SP_BAUD = 0x2;
inline constexpr DWORD SP_DATABITS = 0x4;
inline constexpr DWORD SP_STOPBITS = 0x8;
inline constexpr DWORD SP_HANDSHAKING = 0x10;
inline constexpr DWORD SP_PARITY_CHECK = 0x20;

inline constexpr DWORD BAUD_075 = 0x1;
inline constexpr DWORD BAUD_110 = 0x2;
inline constexpr DWORD BAUD_134_5 = 0x4;
inline constexpr DWORD BAUD_150 = 0x8;
inline constexpr DWORD BAUD_300 = 0x10;
inline constexpr DWORD BAUD_600 = 0x20;
inline constexpr DWORD BAUD_1200 = 0x40;
inline constexpr DWORD BAUD_1800 = 0x80;
inline constexpr DWORD BAUD_2400 = 0x100;
inline constexpr DWORD BAUD_4800 = 0x200;
inline constexpr DWORD BAUD_9600 = 0x800;
inline constexpr DWORD BAUD_19200 = 0x2000;
inline constexpr DWORD BAUD_38400 = 0x4000;
// The bit for 115200 is lower than the one for 57600, so comparing the bits as numbers does not
// compare the rates.
inline constexpr DWORD BAUD_115200 = 0x20000;
inline constexpr DWORD BAUD_57600 = 0x40000;
// Stands for every rate that has no bit of its own, so it does not tell which rate is meant.
inline constexpr DWORD BAUD_USER = 0x10000000;

inline constexpr WORD DATABITS_5 = 0x1;
inline constexpr WORD DATABITS_6 = 0x2;
inline constexpr WORD DATABITS_7 = 0x4;
inline constexpr WORD DATABITS_8 = 0x8;

// Stop bits and parities share the one word wSettableStopParity: stop bits take the low byte and
// parities the high byte, so they can be combined without overlap.
inline constexpr WORD STOPBITS_10 = 0x1;
inline constexpr WORD STOPBITS_15 = 0x2;
inline constexpr WORD STOPBITS_20 = 0x4;
inline constexpr WORD PARITY_NONE = 0x100;
inline constexpr WORD PARITY_ODD = 0x200;
inline constexpr WORD PARITY_EVEN = 0x400;
inline constexpr WORD PARITY_MARK = 0x800;
inline constexpr WORD PARITY_SPACE = 0x1000;

// A member that grows, or padding a compiler adds, fails here at build time instead of shifting
// the fields of a record passed on as raw bytes.
static_assert(sizeof(SECURITY_ATTRIBUTES) == 12);
static_assert(sizeof(OVERLAPPED) == 20);
static_assert(sizeof(COMMTIMEOUTS) == 20);
static_assert(sizeof(COMSTAT) == 12);
static_assert(sizeof(DCB) == 28);
static_assert(offsetof(DCB, ByteSize) == 18 && offsetof(DCB, wReserved1) == 26);
static_assert(sizeof(COMMPROP) == 64);
static_assert(offsetof(COMMPROP, wSettableData) == 40 && offsetof(COMMPROP, wcProvChar) == 60);

} // namespace win32
