#pragma once
// The serial communication and file functions of the platform, over the machine's ttys.
//
// "\\.\COMn" names a port; port_names.h tells how it reaches a tty. A port is opened
// exclusively: a second open fails with ERROR_ACCESS_DENIED, within one process too. The line
// becomes binary (no echo, no line editing, no character translation) at SetCommState, which
// every user of a port calls before reading or writing. Handles are plain (not overlapped):
// reads and writes block until done or timed out. A call that fails sets the thread's last
// error to the Windows number; one that succeeds leaves it, except CreateFileA, which sets
// ERROR_SUCCESS.
// A port whose device went away (an adapter unplugged) fails with ERROR_BAD_COMMAND.
#include "platform/serial/comm_types.h"

namespace win32 {

HANDLE CreateFileA(const char* lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   SECURITY_ATTRIBUTES* lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
BOOL CloseHandle(HANDLE hObject);

// The tty keeps queues of its own; the sizes asked for are accepted as they are.
BOOL SetupComm(HANDLE hFile, DWORD dwInQueue, DWORD dwOutQueue);
BOOL PurgeComm(HANDLE hFile, DWORD dwFlags);
BOOL SetCommTimeouts(HANDLE hFile, const COMMTIMEOUTS* lpCommTimeouts);

BOOL GetCommState(HANDLE hFile, DCB* lpDCB);
// Applies the line settings; a rate, a size or a mode the tty cannot take, or that its driver
// does not keep, fails with ERROR_INVALID_PARAMETER and leaves the port as it was.
BOOL SetCommState(HANDLE hFile, const DCB* lpDCB);
// Reads "baud=9600 parity=N data=8 stop=1" (keywords in any order, each optional) into the
// block; also sets binary mode with DTR and RTS on and no flow control. Fails with
// ERROR_INVALID_PARAMETER on a text it cannot read, leaving the block unchanged.
BOOL BuildCommDCBA(const char* lpDef, DCB* lpDCB);

// Error flags (always 0 here) and the status with the counts of queued bytes.
BOOL ClearCommError(HANDLE hFile, DWORD* lpErrors, COMSTAT* lpStat);
// Time-outs: the total limit is multiplier times the byte count plus the constant (0 for none);
// a read with the interval MAXDWORD and no total limit returns at once with what is queued.
// A read or write that times out succeeds with fewer bytes. The overlapped record is ignored.
BOOL ReadFile(HANDLE hFile, void* lpBuffer, DWORD nNumberOfBytesToRead, DWORD* lpNumberOfBytesRead,
              OVERLAPPED* lpOverlapped);
// Returns once the bytes have left the tty's output queue.
BOOL WriteFile(HANDLE hFile, const void* lpBuffer, DWORD nNumberOfBytesToWrite,
               DWORD* lpNumberOfBytesWritten, OVERLAPPED* lpOverlapped);
// The record is zeroed first, so an invalid handle leaves it all zeros.
BOOL GetCommProperties(HANDLE hFile, COMMPROP* lpCommProp);

} // namespace win32
