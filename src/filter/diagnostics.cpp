/*
 * Words the filter's complaints and hands them to the platform layer in pieces; report_error()
 * goes through report(), so both show the name quoted alike, while the usage hint is written as it
 * stands, with its own newline.
 */
#include "diagnostics.hpp"

#include "platform/fd_io.hpp"
#include "platform/file_system.hpp"
#include "platform/process.hpp"
#include "shell_quoted.hpp"

#include <cstring>
#include <string>

namespace velkor::filter {

void report(std::string_view name, std::string_view reason)
{
    platform::report_error({shell_quoted(name), ": ", reason});
}

void report_at(std::string_view name, std::size_t line, std::string_view reason)
{
    platform::report_error({shell_quoted(name), ":", std::to_string(line), ": ", reason});
}

void report_error(std::string_view name, int error)
{
    report(name, std::strerror(error));
}

void report_usage_error()
{
    platform::write_all(platform::standard_error, "Try 'velkor-filter --help' for more information.\n");
}

}  // namespace velkor::filter
