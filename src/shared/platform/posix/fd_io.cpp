/*
 * Writes one run of bytes or several in full, and reads once, repeating calls that a signal
 * interrupted. The gathered write hands up to 64 pieces to writev(2), works out from the count how
 * many went out whole, and lets the single-run write_all() finish a piece cut in the middle before
 * gathering again. After a failure, what earlier calls wrote stays written.
 */
#include "platform/fd_io.hpp"

#include <algorithm>
#include <cerrno>
#include <sys/uio.h>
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
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool write_all(int fd, std::span<const std::string_view> pieces)
{
    constexpr std::size_t most_at_once = 64;  // well below IOV_MAX
    iovec gathered[most_at_once];
    if (pieces.size() == 1)
        return write_all(fd, pieces.front());
    while (!pieces.empty()) {
        const std::size_t count = std::min(pieces.size(), most_at_once);
        std::size_t total = 0;
        for (std::size_t k = 0; k < count; ++k) {
            gathered[k] = {const_cast<char*>(pieces[k].data()), pieces[k].size()};
            total += pieces[k].size();
        }
        ssize_t n = 0;
        // When all gathered pieces are empty the call is skipped, since its 0 would be taken for
        // an error; n stays 0 and the loop below passes over them.
        if (total > 0) {
            n = ::writev(fd, gathered, static_cast<int>(count));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0) {
                // Nothing taken and no error: retrying would spin forever.
                errno = EIO;
                return false;
            }
        }
        // Whole pieces written, then what is left of a piece cut short the ordinary way.
        auto done = static_cast<std::size_t>(n);
        std::size_t whole = 0;
        // With pieces of 3, 5 and 4 bytes and 6 written, the first is whole and done falls to 3,
        // so the second's last 2 bytes are written below and the next turn starts at the third.
        while (whole < count && done >= pieces[whole].size())
            done -= pieces[whole++].size();
        if (whole < count && done > 0) {
            if (!write_all(fd, pieces[whole].substr(done)))
                return false;
            ++whole;
        }
        pieces = pieces.subspan(whole);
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
