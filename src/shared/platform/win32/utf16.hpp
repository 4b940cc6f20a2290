#pragma once

#include <string>
#include <string_view>

namespace velkor::platform {

// Windows takes names and console text in UTF-16; the program holds them in UTF-8. A byte that is no part of
// a UTF-8 character becomes U+FFFD, as Windows has it.
std::wstring utf16_of(std::string_view utf8);
std::string utf8_of(std::wstring_view utf16);

}  // namespace velkor::platform
