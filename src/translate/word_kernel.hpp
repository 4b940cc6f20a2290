#pragma once

#include "translate/ascii.hpp"
#include "translate/keyword_index.hpp"
#include "translate/rules.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velkor {

// Writes at `out` the translation `found` of the `length` letters at `letters`, whose case it takes as the
// rules say; `letters` may be `out` itself. Writes the whole of found.value, and returns the translation's end.
template <class Rules>
char* write_translation(const unsigned char* letters, std::size_t length, const keyword_index::entry& found, char* out)
{
    const bool capital = is_upper(letters[0]);
    const bool capitals = Rules::keep_capitals && capital && length >= 2
        && std::all_of(letters + 1, letters + length, [](unsigned char c) { return is_upper(c); });
    std::memcpy(out, found.value, sizeof found.value);
    if (capitals)
        std::transform(out, out + found.value_size, out, to_upper);
    else if (capital)
        *out = to_upper(*out);
    return out + found.value_size;
}

// Where translate_blocks left off: the next byte to read, where its translation goes, and the start of the
// word still open there, whose letters so far are written, or null.
struct block_progress {
    const unsigned char* in;
    char* out;
    const unsigned char* open_word;
};

// The fast path: translates whole blocks of [p, end) to `out`, and stops where too little input is left to
// read a block and a key past it.
//
// Each block is copied out as an untranslated text comes out, and its word-byte bits show where words start
// and end, so that going from word to word costs a count of zero bits rather than a branch per byte. A word
// the index finds has its translation written over it, and the rest of the block is copied again after it,
// from the input: nothing is classified twice, and a text where every word is translated costs little more
// than one where none is.
template <class Blocks, class Rules>
block_progress translate_blocks(const unsigned char* p, const unsigned char* end, char* out, const keyword_index& index)
{
    constexpr std::size_t width = Blocks::width;
    constexpr std::size_t lookahead = std::max(width, keyword_index::max_key_letters);
    constexpr std::uint64_t block_bits = (std::uint64_t{1} << width) - 1;
    // Input byte `at` goes to anchor_out + (at - anchor_in): the anchor moves to each translated word's end.
    const unsigned char* anchor_in = p;
    char* anchor_out = out;
    const unsigned char* word = nullptr;
    for (; static_cast<std::size_t>(end - p) >= width + lookahead; p += width) {
        const std::uint64_t bytes = Blocks::template copy<Rules>(p, anchor_out + (p - anchor_in));
        const std::uint64_t follows_word_byte = (bytes << 1) | (word != nullptr ? 1 : 0);
        std::uint64_t starts = bytes & ~follows_word_byte;
        for (std::uint64_t ends = ~bytes & follows_word_byte & block_bits; ends != 0; ends &= ends - 1) {
            if (word == nullptr) {
                word = p + std::countr_zero(starts);
                starts &= starts - 1;
            }
            const unsigned char* const word_end = p + std::countr_zero(ends);
            const auto length = static_cast<std::size_t>(word_end - word);
            char* const word_out = anchor_out + (word - anchor_in);
            if (const keyword_index::entry* found = index.find(word, length)) {
                anchor_out = write_translation<Rules>(word, length, *found, word_out);
                anchor_in = word_end;
                Blocks::template copy<Rules>(word_end, anchor_out);
            } else if constexpr (Rules::lowercase_unknown) {
                *word_out = static_cast<char>(*word);
            }
            word = nullptr;
        }
        if (starts != 0)
            word = p + std::countr_zero(starts);
    }
    if (Rules::lowercase_unknown && word != nullptr)
        anchor_out[word - anchor_in] = static_cast<char>(*word);
    return {p, anchor_out + (p - anchor_in), word};
}

}  // namespace velkor
