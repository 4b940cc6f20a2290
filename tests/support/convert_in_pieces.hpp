#pragma once

#include "translate/direction.hpp"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace velkor::test {

// The real converter's translation of `text`, fed as convert() feeds it: piece after piece, each into an
// empty string. The pieces take `lengths` in turn (a 0 feeds an empty piece); with no length above 0 the
// text goes in whole.
std::string convert_in_pieces(std::string_view text, direction from, std::span<const std::size_t> lengths);

}  // namespace velkor::test
