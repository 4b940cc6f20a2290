/*
 * Gives the file functions POSIX-like behaviour on top of Win32 handles. Paths become UTF-16 and
 * are opened with CreateFileW; for the open functions descriptor_of() wraps the handle in a C
 * library descriptor, from which later calls get it back with handle_of(). Win32 errors go through
 * errno_of() so that callers can read errno. GetLastError() has to be read before another system
 * call replaces it, which shapes the order of steps here.
 */
#include "platform/file_system.hpp"

#include "platform/win32/errors.hpp"
#include "platform/win32/handles.hpp"
#include "platform/win32/utf16.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace velkor::platform {

namespace {

// Any other program may read, write, rename or delete the file meanwhile, as on POSIX.
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A descriptor for `handle`, opened with `flags`, or -1 (the handle closed) when there is none to be had.
int descriptor_of(HANDLE handle, int flags)
{
    // The last error read here is that of the call that produced `handle`, so nothing that changes
    // it may come between the two.
    if (handle == INVALID_HANDLE_VALUE) {
        errno = errno_of(::GetLastError());
        return -1;
    }
    // From here the descriptor owns the handle, and _close() on it closes both. Binary mode keeps
    // the C library from altering line ends.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        ::CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

bool identify_handle(HANDLE handle, file_identity& identity)
{
    identity = {};
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return false;
    }
    // A pipe, a console or a device is known, and matches no file.
    if (::GetFileType(handle) != FILE_TYPE_DISK)
        return true;
    BY_HANDLE_FILE_INFORMATION information;
    if (::GetFileInformationByHandle(handle, &information) == 0) {
        errno = errno_of(::GetLastError());
        return false;
    }
    identity.device = information.dwVolumeSerialNumber;
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined: high 1 and low 2
    // give 0x100000002.
    identity.index = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    identity.directory = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    identity.regular = !identity.directory;
    identity.size
        = static_cast<std::int64_t>((std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow);
    return true;
}

}  // namespace

int open_to_read(const char* path)
{
    const std::wstring name = utf16_of(path);
    HANDLE handle
        = ::CreateFileW(name.c_str(), GENERIC_READ, share_all, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Windows refuses to open a directory as a file; POSIX opens it and then tells that it is one.
    if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
        // This call may replace the last error, so ERROR_ACCESS_DENIED is set again for
        // descriptor_of() when the path turns out to be no directory.
        const DWORD attributes = ::GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            errno = EISDIR;
            return -1;
        }
        ::SetLastError(ERROR_ACCESS_DENIED);
    }
    return descriptor_of(handle, _O_RDONLY);
}

int open_to_write(const char* path)
{
    const std::wstring name = utf16_of(path);
    return descriptor_of(
        ::CreateFileW(name.c_str(), GENERIC_WRITE, share_all, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr),
        _O_WRONLY);
}

bool close_file(int fd)
{
    return ::_close(fd) == 0;
}

bool identify(int fd, file_identity& identity)
{
    return identify_handle(handle_of(fd), identity);
}

bool identify(const char* path, file_identity& identity)
{
    const std::wstring name = utf16_of(path);
    // Backup semantics open a directory too; no access is asked for, only what the file is.
    HANDLE handle
        = ::CreateFileW(name.c_str(), 0, share_all, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        identity = {};
        errno = errno_of(::GetLastError());
        return false;
    }
    const bool known = identify_handle(handle, identity);
    ::CloseHandle(handle);
    return known;
}

bool empty_file(int fd)
{
    HANDLE handle = handle_of(fd);
    // SetEndOfFile() cuts the file at its current position, so the position must go to 0 first; it
    // stays there afterwards.
    if (::SetFilePointerEx(handle, LARGE_INTEGER{}, nullptr, FILE_BEGIN) != 0 && ::SetEndOfFile(handle) != 0)
        return true;
    errno = errno_of(::GetLastError());
    return false;
}

long read_at(int fd, char* buffer, std::size_t size, std::int64_t offset)
{
    OVERLAPPED at{};
    // The offset travels in two 32-bit halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset));
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    // At most 1,073,741,824 bytes a call, a count that fits the 32-bit long of Windows; a larger
    // request comes back short.
    constexpr std::size_t most_at_once = std::size_t{1} << 30;
    DWORD got = 0;
    if (::ReadFile(handle_of(fd), buffer, static_cast<DWORD>(std::min(size, most_at_once)), &got, &at) != 0)
        return static_cast<long>(got);
    const DWORD error = ::GetLastError();
    if (error == ERROR_HANDLE_EOF)
        return 0;
    errno = errno_of(error);
    return -1;
}

std::int64_t position_of(int fd)
{
    return ::_lseeki64(fd, 0, SEEK_CUR);
}

void move_to(int fd, std::int64_t offset)
{
    ::_lseeki64(fd, offset, SEEK_SET);
}

std::filesystem::path program_file()
{
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            return {};
        // A name that does not fit is cut and the buffer's size returned, so a length equal to the
        // size means another try, with 520 characters after the first 260. A length that fits
        // leaves out the terminator, and the resize drops the unused rest.
        if (length < name.size()) {
            name.resize(length);
            return name;
        }
        name.resize(2 * name.size());
    }
}

}  // namespace velkor::platform
