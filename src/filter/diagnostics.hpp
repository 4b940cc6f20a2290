#pragma once

#include <cstddef>
#include <string_view>

namespace velkor::filter {

inline constexpr std::string_view program_name = "velkor-filter";

// Writes "velkor-filter: NAME: REASON" on a line of its own to standard error, the file name NAME quoted as
// shell_quoted() quotes it.
void report(std::string_view name, std::string_view reason);

// "velkor-filter: NAME:LINE: REASON", for a line of a file.
void report_at(std::string_view name, std::size_t line, std::string_view reason);

// The same as report() with the system's text for the errno value `error`.
void report_error(std::string_view name, int error);

// The closing line of a usage error, after the option scan's own message.
void report_usage_error();

}  // namespace velkor::filter
