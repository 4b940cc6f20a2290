// Preloaded into the program under test: a regular file reads as if the byte at offset VELKOR_READ_FAILS_AT
// sat on a bad sector. A read that reaches it stops short before it, one that starts there fails with EIO;
// the bytes after it read as usual, as a disk's do.

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The size of a read of `size` bytes at `offset` once the bad byte is allowed for; -1 when it must fail.
long readable(int fd, size_t size, off_t offset)
{
    const char* setting = std::getenv("VELKOR_READ_FAILS_AT");
    struct stat st {};
    if (setting == nullptr || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return static_cast<long>(size);
    const off_t bad = std::strtoll(setting, nullptr, 10);
    if (offset == bad)
        return -1;
    if (offset < bad && bad - offset < static_cast<off_t>(size))
        return static_cast<long>(bad - offset);
    return static_cast<long>(size);
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t size)
{
    const long n = readable(fd, size, ::lseek(fd, 0, SEEK_CUR));
    if (n < 0) {
        errno = EIO;
        return -1;
    }
    return ::syscall(SYS_read, fd, buffer, static_cast<size_t>(n));
}

extern "C" ssize_t pread(int fd, void* buffer, size_t size, off_t offset)
{
    const long n = readable(fd, size, offset);
    if (n < 0) {
        errno = EIO;
        return -1;
    }
    return ::syscall(SYS_pread64, fd, buffer, static_cast<size_t>(n), offset);
}

extern "C" ssize_t pread64(int fd, void* buffer, size_t size, off_t offset)
{
    return pread(fd, buffer, size, offset);
}
