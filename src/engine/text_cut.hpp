#pragma once

#include "keyword_index.hpp"
#include "modes.hpp"

#include <cstddef>

namespace velkor::engine {

// A run of word bytes longer than any key is never translated, so a text may be cut inside one as well as
// between words; the bytes this many from the wanted place tell which.
inline constexpr std::size_t cut_window = keyword_index::max_key_letters + 1;

// Where a text is cut, as bytes past the wanted place, and whether that lies inside a word too long for any
// translation, which the translator of the rest must then go on with.
struct text_cut {
    std::size_t at;
    bool inside_word;
};

// The cut for the `size` bytes at `text`, which are at least cut_window bytes or all up to the text's end.
text_cut cut_text(rules rules, const unsigned char* text, std::size_t size);

}  // namespace velkor::engine
