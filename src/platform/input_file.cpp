/*
 * Holds one open descriptor at a time, together with the identity its file had when opened. After
 * a failed read, further reads return 0 until open() clears the flag.
 */
#include "platform/input_file.hpp"

#include "platform/fd_io.hpp"
#include "platform/file_identity.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkor::platform {

input_file::~input_file()
{
    close();
}

bool input_file::open(const char* path)
{
    close();
    name_ = path;
    failed_ = false;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // Set only after both checks: a refused path leaves fd_ negative from the close() above, and
    // read() returns 0.
    fd_ = fd;
    // close() leaves this in place, so the comparisons below still work afterwards.
    identity_ = st;
    return true;
}

std::size_t input_file::read(char* buffer, std::size_t size)
{
    if (fd_ < 0 || failed_)
        return 0;
    const long n = read_some(fd_, buffer, size);
    if (n < 0) {
        failed_ = true;
        return 0;
    }
    return static_cast<std::size_t>(n);
}

void input_file::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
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
