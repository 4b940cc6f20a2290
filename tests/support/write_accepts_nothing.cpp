// Preloaded into the program under test: standard output takes no byte, and every write to it returns 0 as a
// broken device's may. Every other descriptor is written as usual.

#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

extern "C" ssize_t write(int fd, const void* buffer, size_t size)
{
    if (fd == STDOUT_FILENO)
        return 0;
    return ::syscall(SYS_write, fd, buffer, size);
}

extern "C" ssize_t writev(int fd, const iovec* pieces, int count)
{
    if (fd == STDOUT_FILENO)
        return 0;
    return ::syscall(SYS_writev, fd, pieces, count);
}
