#pragma once

#include <array>
#include <string>

namespace velkor {

// The ten lines of the box shown before a conversion, in code page 437: each a line feed, a space, the box
// line of 36 bytes and two spaces.
std::array<std::string, 10> banner_lines();

void print_banner();

}  // namespace velkor
