#include "filter/diagnostics.hpp"

#include "platform/fd_io.hpp"

#include <cstring>
#include <string>
#include <unistd.h>

namespace velkor::filter {

void report(std::string_view name, std::string_view reason)
{
    std::string line(program_name);
    line += ": ";
    line += name;
    line += ": ";
    line += reason;
    line += '\n';
    platform::write_all(STDERR_FILENO, line);
}

void report_error(std::string_view name, int error)
{
    report(name, std::strerror(error));
}

void report_usage_error()
{
    platform::write_all(STDERR_FILENO, "Try 'velkor-filter --help' for more information.\n");
}

}  // namespace velkor::filter
