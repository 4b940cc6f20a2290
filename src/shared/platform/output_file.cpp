#include "platform/output_file.hpp"

#include "platform/fd_io.hpp"
#include "platform/file_system.hpp"
#include "platform/input_file.hpp"

namespace velkor::platform {

output_file::~output_file()
{
    close();
}

bool output_file::open(const char* path, const input_file& source)
{
    close();
    name_ = path;
    failed_ = false;
    // Opened without emptying it, so that the file can be compared with the input before anything is lost.
    const int fd = open_to_write(path);
    if (fd < 0)
        return false;
    file_identity identity;
    // Writing to standard output's own file through a second descriptor would garble what both write there.
    // A file that is empty already, as a new one is, is not truncated: on some file systems (ext4) emptying a
    // file makes its close wait until what was written since is on the disk.
    const bool usable = identify(fd, identity)
        && !(identity.regular && (source.is_same_file(identity) || is_standard_output(identity)))
        && (!identity.regular || identity.size == 0 || empty_file(fd));
    if (!usable) {
        close_file(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void output_file::write(std::string_view bytes)
{
    if (fd_ < 0 || failed_ || bytes.empty())
        return;
    if (!write_all(fd_, bytes))
        failed_ = true;
}

void output_file::close()
{
    if (fd_ < 0)
        return;
    if (!close_file(fd_))
        failed_ = true;
    fd_ = -1;
}

}  // namespace velkor::platform
