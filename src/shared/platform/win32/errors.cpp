/*
 * Maps Win32 error codes to errno values in one stateless switch, for callers that set errno or
 * keep the value for strerror.
 */
#include "platform/win32/errors.hpp"

#include <cerrno>
#include <windows.h>

namespace velkor::platform {

int errno_of(unsigned long code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    // read_some() takes ERROR_BROKEN_PIPE as end of input before it calls here, so from this pair
    // it passes on only ERROR_NO_DATA.
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return EPIPE;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    // Code 0 lands here too, so the result is never 0, which screen_writer::failed() would read as
    // success.
    default:
        return EIO;
    }
}

}  // namespace velkor::platform
