#pragma once
// Private-profile (INI) files as the Windows functions read and write them. Texts and the file
// are in the ANSI code page; "\" in a file name is a folder separator. Section and key names
// match without regard to letter case and to blanks around them; lines end with CR LF. The file
// is opened and closed within each call.
#include "platform/core/win32_types.h"

namespace win32 {

// Copies the value of `key` in `section` of `fileName` into `buffer` with a terminating zero,
// without the blanks around it and without the quotes around a value held in single or double
// quotes. A missing file, section or key gives `defaultValue` (without its trailing blanks; null
// stands for ""); a key present with an empty value gives "". A text that does not fit is cut to
// size - 1 characters. Returns the characters copied, without the terminating zero.
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                               char* buffer, DWORD size, const char* fileName);

// Writes "key=value" into `section` of `fileName`, creating the file, the section (at the end of
// the file) and the key (after the section's last line) as needed; the line of an existing key
// is replaced, every other line stays byte for byte. A null `value` deletes the key. Returns
// FALSE with the last error set when the file cannot be written or section or key is null.
BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName);

} // namespace win32
