#include "platform/input_file.hpp"

#include "platform/fd_io.hpp"
#include "platform/file_identity.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkor::platform {

input_file::~input_file()
{
    close();
}

void input_file::reset(const char* name)
{
    close();
    name_ = name;
    failed_ = false;
    error_ = 0;
    bytes_through_ = 0;
    identity_ = {};
}

bool input_file::open(const char* path)
{
    reset(path);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        error_ = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return false;
    }
    fd_ = fd;
    owned_ = true;
    identity_ = st;
    return true;
}

bool input_file::open_standard_input()
{
    reset("-");
    if (standard_input_lost) {
        error_ = EBADF;
        return false;
    }
    fd_ = STDIN_FILENO;
    owned_ = false;
    // Left zeroed when fstat fails: then it matches no file.
    ::fstat(fd_, &identity_);
    return true;
}

long input_file::read_unrecorded(char* buffer, std::size_t size) const
{
    const long n = fd_ < 0 ? 0 : read_some(fd_, buffer, size);
    if (n > 0)
        bytes_through_.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
    return n;
}

long input_file::read_at(char* buffer, std::size_t size, off_t offset) const
{
    for (;;) {
        const ssize_t n = ::pread(fd_, buffer, size, offset);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

off_t input_file::position() const
{
    const off_t offset = ::lseek(fd_, 0, SEEK_CUR);
    return offset < 0 ? 0 : offset;
}

void input_file::move_to(off_t offset) const
{
    ::lseek(fd_, offset, SEEK_SET);
}

void input_file::close()
{
    if (fd_ >= 0 && owned_)
        ::close(fd_);
    fd_ = -1;
}

bool input_file::is_same_file(const struct stat& st) const
{
    return same_file(identity_, st);
}

bool input_file::is_standard_output() const
{
    return platform::is_standard_output(identity_);
}

}  // namespace velkor::platform
