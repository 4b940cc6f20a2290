#pragma once

#include <velkor/velkor.hpp>

#include <optional>

namespace velkor::filter {

// The vocabulary of the file `name`, or none when it cannot be read or is not well formed, which is reported
// as "velkor-filter: NAME: reason" or "velkor-filter: NAME:LINE: reason".
std::optional<vocabulary> load_vocabulary(const char* name);

}  // namespace velkor::filter
