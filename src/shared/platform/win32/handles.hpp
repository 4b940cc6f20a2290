#pragma once

#include <io.h>
#include <windows.h>

namespace velkor::platform {

// The system's handle behind the C library's descriptor `fd`, INVALID_HANDLE_VALUE when there is none.
inline HANDLE handle_of(int fd)
{
    // The C library hands its handles out as integers.
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace velkor::platform
