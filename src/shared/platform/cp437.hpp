#pragma once

#include <string>
#include <string_view>

namespace velkor::platform {

// Appends `cp437` as UTF-8: bytes below 0x80 as they are, every other byte as the character it stands
// for in code page 437.
void append_cp437_as_utf8(std::string_view cp437, std::string& utf8);

}  // namespace velkor::platform
