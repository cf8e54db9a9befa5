#pragma once
// Finding a file anywhere in a folder tree, as the Windows image-help function does. File names
// are matched with letter case significant, as this file system names them; "\" in a path is a
// folder separator.
#include "platform/core/win32_types.h"

namespace win32 {

inline constexpr DWORD MAX_PATH = 260;

// Searches the tree below RootPath for a file named as the last part of InputPathName. On
// success copies the path found (cut to MAX_PATH - 1 characters) into OutputPathBuffer, which
// holds MAX_PATH characters, and returns TRUE; otherwise returns FALSE with the last error set.
BOOL SearchTreeForFile(const char* RootPath, const char* InputPathName, char* OutputPathBuffer);

} // namespace win32
