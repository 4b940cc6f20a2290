#include "installed_copyright.hpp"

#include <filesystem>
#include <system_error>

namespace velkor::filter {

std::string installed_copyright()
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    // VELKOR_COPYRIGHT_FROM_BINDIR: the installed copyright file's path relative to the programs' folder.
    const fs::path copyright = (program.parent_path() / VELKOR_COPYRIGHT_FROM_BINDIR).lexically_normal();
    if (!fs::is_regular_file(copyright, error))
        return {};
    return copyright.string();
}

}  // namespace velkor::filter
