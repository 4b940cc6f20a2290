#pragma once

#include "keyword_index.hpp"
#include "modes.hpp"

#include <cstddef>
#include <optional>
#include <span>

namespace velkor::engine {

class vocabulary_index;

// A run of word bytes longer than any key is never translated, so a text may be cut inside one as well as
// between words; under the classic rules the bytes this many from the wanted place tell which.
inline constexpr std::size_t classic_cut_window = keyword_index::max_key_letters + 1;

// Where a text is cut, as bytes past the wanted place, and whether that lies inside a word too long for any
// translation, which the translator of the rest must then go on with.
struct text_cut {
    std::size_t at;
    bool inside_word;
};

// The classic rules' cut for the `size` bytes at `text`, which are at least classic_cut_window bytes or all up
// to the text's end.
text_cut cut_classic(const unsigned char* text, std::size_t size);

// Under the pipeline rules phrases match too, and a cut must fall where no match of any of `indexes` can run
// across it, wherever the text before began: at least a key's length past the wanted place, and either
// before a byte that ends a word and that no key that may match in the key's length before runs past, or
// inside a run of word bytes longer than any in a key. So many bytes past the wanted place are looked at.
std::size_t phrase_cut_window(std::size_t longest_key);

// That cut for the `size` bytes at `text`, at least phrase_cut_window() of them or all up to the text's end;
// none when they hold no such place.
std::optional<text_cut> cut_between_phrases(std::span<const vocabulary_index* const> indexes, const unsigned char* text,
                                            std::size_t size);

// The longest key of the built-in table that can match under the pipeline rules, in either direction.
std::size_t built_in_longest_key();

}  // namespace velkor::engine
