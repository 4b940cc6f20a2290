#include "platform/file_identity.hpp"

#include <unistd.h>

namespace velkor::platform {

bool same_file(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool is_standard_output(const struct stat& st)
{
    struct stat out {};
    return ::fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode) && same_file(out, st);
}

}  // namespace velkor::platform
