#pragma once

#include <velkor/velkor.hpp>

#include <string_view>

namespace velkor {

// The translation of a word of letters, in either case: the other column of the first row, from row 0, whose
// column for `from` equals the word in lower case; empty when no row does.
std::string_view find_translation(std::string_view word, direction from);

}  // namespace velkor
