#include "platform/output_file.hpp"

#include "platform/fd_io.hpp"
#include "platform/file_identity.hpp"
#include "platform/input_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Opened without O_TRUNC, so that the file can be compared with the input before anything is lost.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct stat st {};
    // Writing to standard output's own file through a second descriptor would garble what both write there.
    // A file that is empty already, as a new one is, is not truncated: on some file systems (ext4) emptying a
    // file makes its close wait until what was written since is on the disk.
    const bool usable = ::fstat(fd, &st) == 0
        && !(S_ISREG(st.st_mode) && (source.is_same_file(st) || is_standard_output(st)))
        && (!S_ISREG(st.st_mode) || st.st_size == 0 || ::ftruncate(fd, 0) == 0);
    if (!usable) {
        ::close(fd);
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
    if (::close(fd_) != 0)
        failed_ = true;
    fd_ = -1;
}

}  // namespace velkor::platform
