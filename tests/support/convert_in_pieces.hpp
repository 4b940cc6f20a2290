#pragma once

#include "translate/direction.hpp"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace velkor::test {

// Which of the converter's two ways of writing its output to use.
enum class converter_api {
    raw_buffer,  // into a buffer of output_bound() bytes, as convert() does
    string,      // appending to a std::string
};

// The real converter's translation of `text`, fed piece after piece. The pieces take `lengths` in turn (a 0
// feeds an empty piece); with no length above 0 the text goes in whole. Each piece, and each raw output
// buffer, is a heap block of exactly its size, so that a sanitizer sees any byte read or written beyond it.
std::string convert_in_pieces(std::string_view text, direction from, std::span<const std::size_t> lengths,
                              converter_api api);

}  // namespace velkor::test
