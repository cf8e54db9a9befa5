#pragma once
// The thread's last platform error, as every layer below the controls sets it. It lives in the
// shared core library so that the program and the control library see one value per thread.
#include "platform/core/win32_types.h"

namespace win32 {

DWORD GetLastError();
void SetLastError(DWORD error);

// Maps a POSIX errno to the Windows error number the layers report. The one place for it.
DWORD ErrorFromErrno(int posixError);

// Sets the last error from errno and returns it.
DWORD SetLastErrorFromErrno(int posixError);

} // namespace win32
