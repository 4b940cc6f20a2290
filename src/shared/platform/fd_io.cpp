/*
 * Loops over write(2) and read(2) so that callers see neither an interrupted call nor a short
 * write; no state is kept between calls, and errno carries the reason for a failure.
 */
#include "platform/fd_io.hpp"

#include <cerrno>
#include <unistd.h>

namespace velkor::platform {

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            // Nothing taken and no error: retrying would spin forever.
            errno = EIO;
            return false;
        }
        // After 4 of 10 bytes are taken, the next turn offers the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

long read_some(int fd, char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

}  // namespace velkor::platform
