#include "platform/process.hpp"

#include "platform/input_file.hpp"
#include "platform/screen.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace velkor::platform {

void claim_standard_descriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open() returns the lowest free descriptor, which is `fd` itself here.
        if (::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) != fd) {
            // Without standard error there is nobody to tell; otherwise no status 1 goes without a reason.
            constexpr std::string_view streams[] = {"standard input", "standard output", "standard error"};
            report_error({streams[fd], " is closed, and /dev/null cannot take its place: ", std::strerror(errno)});
            std::_Exit(EXIT_FAILURE);
        }
        if (fd == STDIN_FILENO)
            input_file::mark_standard_input_lost();
        if (fd == STDOUT_FILENO)
            screen.mark_lost();
    }
}

// The arguments are the bytes the caller passed, names among them, as the system's calls take them.
void take_command_line(int& /*argc*/, char**& /*argv*/)
{}

}  // namespace velkor::platform
