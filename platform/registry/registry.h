#pragma once
// Reading string values of the machine's registry as the program does: open a key under
// HKEY_LOCAL_MACHINE, query one value, close the key. This system keeps no registry; the machine
// keys are what the layer finds here: the system-information program, when one is installed,
// under the key and value that name its full path. Tests install keys of their own.
#include "platform/core/win32_types.h"

#include <QString>

#include <map>
#include <optional>

namespace win32 {

struct RegistryKey;
using HKEY = RegistryKey*;

// A handle is a number of the layer's own table; the root keeps its Windows value.
inline const HKEY HKEY_LOCAL_MACHINE =
    reinterpret_cast<HKEY>(std::uintptr_t{0x80000002}); // NOLINT(performance-no-int-to-ptr)

inline constexpr DWORD KEY_QUERY_VALUE = 0x0001;
inline constexpr DWORD KEY_READ = 0x20019;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD ERROR_MORE_DATA = 234;

// ERROR_SUCCESS and the open key in *phkResult, or ERROR_FILE_NOT_FOUND for a key that does not
// exist, ERROR_INVALID_HANDLE for a root other than HKEY_LOCAL_MACHINE.
LONG RegOpenKeyExA(HKEY hKey, const char* lpSubKey, DWORD ulOptions, DWORD samDesired,
                   HKEY* phkResult);
// Copies the value's text and its terminating zero into lpData; *lpcbData goes in as the size
// of the buffer and comes back as the number of bytes stored (or needed, with ERROR_MORE_DATA).
LONG RegQueryValueExA(HKEY hKey, const char* lpValueName, DWORD* lpReserved, DWORD* lpType,
                      BYTE* lpData, DWORD* lpcbData);
LONG RegCloseKey(HKEY hKey);

} // namespace win32

namespace registry {

// Key paths, each with its values by name; both compare without regard to letter case.
using MachineKeys = std::map<QString, std::map<QString, QString>>;

// The keys this machine offers.
MachineKeys machineKeys();
// Replaces the machine's keys until called again with no keys.
void setMachineKeysForTests(std::optional<MachineKeys> keys);

} // namespace registry
