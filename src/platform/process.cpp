/*
 * Looks after the standard descriptors at both ends of the program: gaps are filled at the start,
 * and at the end a failed screen overrides the status asked for.
 */
#include "platform/process.hpp"

#include "platform/fd_io.hpp"
#include "platform/screen.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace velkor::platform {

void claim_standard_descriptors()
{
    // Upwards, so that the lower descriptors are already taken: with only 1 closed, open() gives
    // 1.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open() returns the lowest free descriptor, which is `fd` itself here.
        if (::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) != fd)
            std::_Exit(EXIT_FAILURE);
        // Writes to /dev/null succeed, so the loss must be marked here.
        if (fd == STDOUT_FILENO)
            screen.mark_lost();
    }
}

int finish_process(int status, std::string_view program)
{
    // Closed before failed() is asked, since the last flush can fail too.
    screen.close();
    if (!screen.failed())
        return status;
    const std::string message
        = std::string(program) + ": error writing standard output: " + std::strerror(screen.error()) + "\n";
    write_all(STDERR_FILENO, message);
    return EXIT_FAILURE;
}

void exit_process(int status)
{
    std::exit(finish_process(status));
}

}  // namespace velkor::platform
