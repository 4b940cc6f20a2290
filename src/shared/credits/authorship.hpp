#pragma once

#include <string_view>

namespace velkor {

// Who made both programs and where reports go: velkor's banner and about screen, and velkor-filter's help and
// version, all name them from here.
inline constexpr std::string_view author_name = "Oswin Pellgrave";
inline constexpr std::string_view author_email = "oswin@velkor.example.org";

}  // namespace velkor
