/*
 * Opens, identifies, reads, truncates and closes files through descriptors, as thin layers over
 * POSIX calls. Both identify() overloads pass through identity_of(), so a descriptor and a path
 * that lead to one file give the same device and index. Opening for writing keeps the old
 * contents, which stay until empty_file() cuts them.
 */
#include "platform/file_system.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace velkor::platform {

namespace {

file_identity identity_of(const struct stat& st)
{
    return {
        .device = static_cast<std::uint64_t>(st.st_dev),
        .index = static_cast<std::uint64_t>(st.st_ino),
        .regular = S_ISREG(st.st_mode),
        .directory = S_ISDIR(st.st_mode),
        .size = st.st_size,
    };
}

}  // namespace

int open_to_read(const char* path)
{
    return ::open(path, O_RDONLY | O_CLOEXEC);
}

int open_to_write(const char* path)
{
    return ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
}

bool close_file(int fd)
{
    return ::close(fd) == 0;
}

bool identify(int fd, file_identity& identity)
{
    // Zeroed first, so that a failed fstat() still hands back a definite identity: zeros, neither
    // regular nor directory.
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    identity = identity_of(st);
    return known;
}

bool identify(const char* path, file_identity& identity)
{
    struct stat st {};
    const bool known = ::stat(path, &st) == 0;
    identity = identity_of(st);
    return known;
}

bool empty_file(int fd)
{
    return ::ftruncate(fd, 0) == 0;
}

long read_at(int fd, char* buffer, std::size_t size, std::int64_t offset)
{
    // A signal that interrupts pread() before it has read anything gives EINTR, and the same read
    // is made again.
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, size, offset);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

std::int64_t position_of(int fd)
{
    return ::lseek(fd, 0, SEEK_CUR);
}

void move_to(int fd, std::int64_t offset)
{
    ::lseek(fd, offset, SEEK_SET);
}

std::filesystem::path program_file()
{
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}

}  // namespace velkor::platform
