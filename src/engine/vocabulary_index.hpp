#pragma once

#include "ascii.hpp"
#include "modes.hpp"
#include "rules.hpp"
#include "vocabulary.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace velkor::engine {

// The keys of one direction of a vocabulary, looked up as keyword_index looks up the built-in table's: one
// multiply, a bit of a filter that tells most words of a text are not there, and usually a single probe and
// one 16-byte compare. A key is entered by its first word, the word bytes it begins with, lowered as the text's
// words are (the case bit set in every byte). The entry of a word that is itself a key, of ASCII letters and
// shorter than the compare, with no other key entered by it, holds its value: the fast path. Every other entry
// (a phrase begins with the word, the word holds a byte above 0x7F, is too long for the compare, or its value
// too long for the entry) holds a group of candidate keys, the longest first, which longest_match() compares
// with the text in turn. A key that does not begin and end with a word byte can never match and is left out.
class vocabulary_index {
public:
    static constexpr bool has_phrases = true;
    using block = std::uint64_t;
    static constexpr std::size_t block_size = sizeof(block);
    // The bytes of a word that the fast compare sees.
    static constexpr std::size_t max_key_letters = 2 * block_size;
    using key = std::array<block, 2>;

    struct entry {
        key letters{};
        const char* value = nullptr;
        std::uint32_t value_size = 0;
        // 0 on the fast path; otherwise one more than the number of the entry's group of candidates.
        std::uint32_t group = 0;
    };

    // A key matched at a word start: its length and row, or none; or undecided, when a key may match that
    // runs past the end of the text seen, which goes on.
    struct match {
        std::size_t length = 0;
        std::size_t row = 0;
        bool found = false;
        bool undecided = false;
    };

    vocabulary_index(const vocabulary& words, direction from);

    // The entry for the word of `length` bytes at `word`, or null; reads max_key_letters bytes at `word`,
    // whatever follows the word.
    const entry* find(const unsigned char* word, std::size_t length) const
    {
        if (length > longest_first_word_)
            return nullptr;
        const std::size_t compared = length < max_key_letters ? length : max_key_letters;
        const block first = block_of(word, 0, compared);
        const std::uint64_t h = hash(first, compared);
        if ((present_[h >> present_shift_] & (std::uint64_t{1} << ((h >> (present_shift_ - 6)) & 63))) == 0)
            return nullptr;
        const block second = block_of(word, 1, compared);
        for (std::size_t k = h >> slot_shift_;; k = (k + 1) & slot_mask_) {
            if (slots_[k] == 0)
                return nullptr;
            const entry& e = entries_[slots_[k]];
            if (e.letters[0] == first && e.letters[1] == second)
                return &e;
        }
    }

    // The longest key of the group of `found`, the entry of the word at `word`, that matches the text from
    // there to `end`, at which the text ends when `text_ends`.
    match longest_match(const entry& found, const unsigned char* word, const unsigned char* end, bool text_ends) const;

    // Whether the `length` bytes at `word`, a word found on the fast path, are all capitals; reads
    // max_key_letters bytes, as find() does.
    static bool in_capitals(const unsigned char* word, std::size_t length)
    {
        return ((bytes_of(word, 0, length) | bytes_of(word, 1, length)) & each_byte(case_bit)) == 0;
    }

    std::string_view value(std::size_t row) const { return words_.value(row, from_); }

    // The longest key that can match, the longest run of word bytes inside one, and the longest first word.
    std::size_t longest_key() const { return longest_key_; }
    std::size_t longest_word() const { return longest_word_; }
    // How far past a word's start the text must be seen to translate it.
    std::size_t lookahead() const { return longest_key_ + 1 > max_key_letters ? longest_key_ + 1 : max_key_letters; }

    // The most bytes a translation writes per byte of the text it replaces, rounded up.
    std::size_t growth() const { return growth_; }

private:
    static_assert(std::endian::native == std::endian::little, "words are read as little-endian blocks");

    static constexpr std::array<key, max_key_letters + 1> key_masks = [] {
        std::array<key, max_key_letters + 1> masks{};
        for (std::size_t n = 0; n <= max_key_letters; ++n)
            for (std::size_t i = 0; i < n; ++i)
                masks[n][i / block_size] |= block{0xFF} << (8 * (i % block_size));
        return masks;
    }();

    static block bytes_of(const unsigned char* word, std::size_t k, std::size_t length)
    {
        block b = 0;
        std::memcpy(&b, word + k * block_size, block_size);
        return b & key_masks[length][k];
    }

    static block block_of(const unsigned char* word, std::size_t k, std::size_t length)
    {
        return bytes_of(word, k, length) | (each_byte(case_bit) & key_masks[length][k]);
    }

    static std::uint64_t hash(block first, std::size_t length) { return (first ^ length) * 0x9E3779B97F4A7C15u; }

    std::uint32_t enter(const unsigned char* word, std::size_t length);

    const vocabulary& words_;
    direction from_;
    std::vector<entry> entries_;          // entry 0 is none's
    std::vector<std::uint32_t> slots_;    // an entry's number; 0 is an empty slot
    std::vector<std::uint64_t> present_;  // a bit for each hash prefix of an entry
    unsigned slot_shift_ = 0;
    std::size_t slot_mask_ = 0;
    unsigned present_shift_ = 0;
    // Each group's candidate rows, the longest key first, and where each group starts, past the last its end.
    std::vector<std::uint32_t> group_rows_;
    std::vector<std::uint32_t> group_starts_;
    std::size_t longest_key_ = 0;
    std::size_t longest_word_ = 0;
    std::size_t longest_first_word_ = 0;
    std::size_t growth_ = 1;
};

}  // namespace velkor::engine
