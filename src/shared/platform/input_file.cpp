/*
 * Keeps one descriptor for reading, together with the identity taken when it was opened, which the
 * later comparisons use without asking the system again. Both ways of opening go through reset(),
 * which closes the previous file first, while owned_ still describes it. Reads leave the recorded
 * error alone, so they can be const.
 */
#include "platform/input_file.hpp"

#include "platform/fd_io.hpp"
#include "platform/file_system.hpp"

#include <cerrno>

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
    const int fd = open_to_read(path);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    file_identity identity;
    if (!identify(fd, identity) || identity.directory) {
        // Read before close_file(), which may change errno.
        error_ = identity.directory ? EISDIR : errno;
        close_file(fd);
        return false;
    }
    // The members are set only once the file is accepted, so a refused one leaves fd_ at -1.
    fd_ = fd;
    owned_ = true;
    identity_ = identity;
    return true;
}

bool input_file::open_standard_input()
{
    reset("-");
    if (standard_input_lost) {
        error_ = EBADF;
        return false;
    }
    fd_ = standard_input;
    owned_ = false;
    // Left zeroed when the system cannot tell: then it matches no file.
    identify(fd_, identity_);
    return true;
}

long input_file::read_unrecorded(char* buffer, std::size_t size) const
{
    // With no file open, this reads as the end of the input.
    const long n = fd_ < 0 ? 0 : read_some(fd_, buffer, size);
    if (n > 0)
        bytes_through_.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
    return n;
}

long input_file::read_at(char* buffer, std::size_t size, std::int64_t offset) const
{
    return platform::read_at(fd_, buffer, size, offset);
}

std::int64_t input_file::position() const
{
    const std::int64_t offset = position_of(fd_);
    return offset < 0 ? 0 : offset;
}

void input_file::move_to(std::int64_t offset) const
{
    platform::move_to(fd_, offset);
}

void input_file::close()
{
    // Only a descriptor from open() is closed; fd_ becomes -1 either way, so a second close() does
    // nothing.
    if (fd_ >= 0 && owned_)
        close_file(fd_);
    fd_ = -1;
}

bool input_file::is_same_file(const file_identity& identity) const
{
    return same_file(identity_, identity);
}

bool input_file::is_standard_output() const
{
    return platform::is_standard_output(identity_);
}

}  // namespace velkor::platform
