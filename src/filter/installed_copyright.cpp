#include "installed_copyright.hpp"

#include "platform/file_system.hpp"

#include <filesystem>
#include <system_error>

namespace velkor::filter {

std::string installed_copyright()
{
    namespace fs = std::filesystem;
    const fs::path program = platform::program_file();
    if (program.empty())
        return {};
    std::error_code error;
    // VELKOR_COPYRIGHT_FROM_BINDIR: the installed copyright file's path relative to the programs' folder.
    const fs::path copyright = (program.parent_path() / VELKOR_COPYRIGHT_FROM_BINDIR).lexically_normal();
    if (!fs::is_regular_file(copyright, error))
        return {};
    // The name's bytes, UTF-8 on Windows as every name the program shows.
    const std::u8string name = copyright.u8string();
    return {name.begin(), name.end()};
}

}  // namespace velkor::filter
