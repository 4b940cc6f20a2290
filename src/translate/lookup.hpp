#pragma once

#include "translate/direction.hpp"

#include <string_view>

namespace velkor {

// The translation of a lowercased word: the other column of the first row, from row 0, whose column for
// `from` equals it; empty when no row does.
std::string_view find_translation(std::string_view lower_word, direction from);

}  // namespace velkor
