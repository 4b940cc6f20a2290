#include "platform/fd_io.hpp"

#include "platform/win32/errors.hpp"
#include "platform/win32/handles.hpp"

#include <algorithm>
#include <cerrno>
#include <windows.h>

namespace velkor::platform {

namespace {

// Well below what one call takes: a DWORD's count, and what a pipe or console takes at once.
constexpr std::size_t most_at_once = std::size_t{1} << 24;

bool is_console(HANDLE handle)
{
    DWORD mode = 0;
    return ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

// The system's own calls, not the C library's, which would turn line ends into CR LF on the way out and stop
// at a Ctrl-Z on the way in.
bool write_all(int fd, std::string_view bytes)
{
    HANDLE handle = handle_of(fd);
    while (!bytes.empty()) {
        DWORD written = 0;
        if (::WriteFile(handle, bytes.data(), static_cast<DWORD>(std::min(bytes.size(), most_at_once)), &written,
                        nullptr)
            == 0) {
            errno = handle == INVALID_HANDLE_VALUE ? EBADF : errno_of(::GetLastError());
            return false;
        }
        if (written == 0) {
            // Nothing taken and no error: retrying would spin forever.
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool write_all(int fd, std::span<const std::string_view> pieces)
{
    return std::all_of(pieces.begin(), pieces.end(), [fd](std::string_view piece) { return write_all(fd, piece); });
}

long read_some(int fd, char* buffer, std::size_t size)
{
    HANDLE handle = handle_of(fd);
    DWORD got = 0;
    if (::ReadFile(handle, buffer, static_cast<DWORD>(std::min(size, most_at_once)), &got, nullptr) == 0) {
        const DWORD error = handle == INVALID_HANDLE_VALUE ? ERROR_INVALID_HANDLE : ::GetLastError();
        // A pipe whose writer has gone has ended, as on POSIX.
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
            return 0;
        errno = errno_of(error);
        return -1;
    }
    // On a console, a line that starts with Ctrl-Z ends the input, as Ctrl-D does on a terminal.
    if (got > 0 && buffer[0] == '\x1A' && is_console(handle))
        return 0;
    return static_cast<long>(got);
}

}  // namespace velkor::platform
