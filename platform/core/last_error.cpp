/*
 * Holds one error number per thread and translates errno values into Windows numbers. A failure in
 * one thread leaves the value seen by another unchanged.
 */
#include "platform/core/last_error.h"

#include <cerrno>

namespace win32 {

namespace {
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return t_lastError; }

void SetLastError(DWORD error) { t_lastError = error; }

DWORD ErrorFromErrno(int posixError) {
    switch (posixError) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
    // A missing device is reported like a missing file.
    case ENXIO:
    case ENODEV:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EBUSY:
    // On Linux this equals EAGAIN, so a separate case for EAGAIN would not compile.
    case EWOULDBLOCK:
        return ERROR_ACCESS_DENIED;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENOTTY:
        return ERROR_INVALID_FUNCTION;
    case ETIMEDOUT:
        return ERROR_SEM_TIMEOUT;
    case EINTR:
        return ERROR_OPERATION_ABORTED;
    case EIO:
        return ERROR_GEN_FAILURE;
    case ENAMETOOLONG:
        return ERROR_INVALID_NAME;
    default:
        return ERROR_GEN_FAILURE;
    }
}

DWORD SetLastErrorFromErrno(int posixError) {
    // An errno of 0 maps to ERROR_SUCCESS and so clears the thread's earlier error.
    const DWORD error = ErrorFromErrno(posixError);
    SetLastError(error);
    return error;
}

} // namespace win32
