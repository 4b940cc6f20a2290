#pragma once

#include <velkor/velkor.hpp>

#include <string_view>

namespace velkor {

// The index's answer for one word of letters, in either case, as the converter asks it: the other column of
// the first row, from row 0, whose column for `from` equals the word in lower case; empty when no row does.
std::string_view find_translation(std::string_view word, direction from);

}  // namespace velkor
