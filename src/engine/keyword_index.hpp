#pragma once

#include "ascii.hpp"
#include "keywords.hpp"
#include "modes.hpp"
#include "word_blocks.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace velkor::engine {

// Called while the index is built at compile time, where a call of a function that is not constexpr stops the
// compiler with the reason in its message. It is never defined: the library, built without exceptions,
// cannot throw one there.
void table_does_not_fit(const char* reason);

// Walking the vocabulary from row 0 costs up to 563 string comparisons for every word. This open-addressing
// table, built from `keywords` at compile time, answers the same question (the first row whose column equals
// the word) with one multiply, one bit of an 8 KiB filter that tells most words of a text are not in it, and
// for the rest usually a single probe and one 16-byte compare.
//
// Only keys made of letters alone are entered (a key is a row's word in the column looked up; an entry's
// value is the word of the other column, its translation): a word looked up is always a run of letters, so a
// key with a space or a hyphen can never equal it. Rows are entered from row 0 upwards and a key already
// present is not entered again, so the row found is the first that matches.
class keyword_index {
public:
    // Its words are looked up whole: it serves the classic rules, under which no phrase matches.
    static constexpr bool has_phrases = false;
    // Words are compared in 8-byte blocks, lowercased in one step; keys of up to two blocks are supported.
    using block = word_blocks::block;
    using key = word_blocks::key;
    static constexpr std::size_t max_key_letters = word_blocks::max_key_letters;

    // What a key translates to, on a cache line of its own. The value is followed by zeros up to its array's
    // end, so that it can be copied in one fixed-size move.
    struct alignas(64) entry {
        key letters{};
        char value[32] = {};
        std::size_t value_size = 0;

        std::string_view translation() const { return {value, value_size}; }
    };

    explicit consteval keyword_index(direction from)
    {
        for (std::size_t row = 0; row < keyword_count; ++row) {
            const std::string_view word = column(row, from);
            if (!is_letters_only(word))
                continue;
            if (word.size() > max_key_letters)
                table_does_not_fit("a vocabulary word is too long to be indexed");
            const std::string_view value = column(row, other(from));
            if (value.size() > sizeof(entry::value))
                table_does_not_fit("a vocabulary value is too long to be stored");
            if (!is_lower_letter(value[0]))
                table_does_not_fit("a vocabulary value must start with a lower-case letter, which a capital raises");
            unsigned char padded[max_key_letters] = {};
            std::copy(word.begin(), word.end(), padded);
            const key letters
                = {word_blocks::block_of(padded, 0, word.size()), word_blocks::block_of(padded, 1, word.size())};
            const std::uint64_t h = word_blocks::hash(letters[0], word.size());
            present_[present_word(h)] |= present_bit(h);
            std::size_t k = slot_of(h);
            while (slots_[k] != 0 && entries_[slots_[k]].letters != letters)
                k = (k + 1) % slot_count;
            if (slots_[k] == 0) {
                entry& e = entries_[++entry_count_];
                e.letters = letters;
                std::copy(value.begin(), value.end(), e.value);
                e.value_size = value.size();
                slots_[k] = static_cast<std::uint16_t>(entry_count_);
                growth_ = std::max(growth_, (value.size() + word.size() - 1) / word.size());
            }
            longest_key_ = std::max(longest_key_, word.size());
        }
        if (2 * entry_count_ > slot_count)
            table_does_not_fit("the index is too small for the vocabulary");
    }

    // The entry for the `length` letters at `word`, in either case, or null. `word` must have max_key_letters
    // readable bytes, whatever follows the letters. No key is empty, so no entry's letters are all zero.
    const entry* find(const unsigned char* word, std::size_t length) const
    {
        if (length > max_key_letters)
            return nullptr;
        const block first = word_blocks::block_of(word, 0, length);
        const std::uint64_t h = word_blocks::hash(first, length);
        if (((present_[present_word(h)] >> present_bit_number(h)) & 1) == 0)
            return nullptr;
        const block second = word_blocks::block_of(word, 1, length);
        for (std::size_t k = slot_of(h);; k = (k + 1) % slot_count) {
            if (slots_[k] == 0)
                return nullptr;
            const entry& e = entries_[slots_[k]];
            if (e.letters[0] == first && e.letters[1] == second)
                return &e;
        }
    }

    // The length of the longest key entered: no longer word can be found.
    constexpr std::size_t longest_key() const { return longest_key_; }

    // The most bytes a translation writes per letter of the word it replaces, rounded up.
    constexpr std::size_t growth() const { return growth_; }

    // How far past a word's start the text must be seen to translate it.
    static constexpr std::size_t lookahead() { return max_key_letters; }

    // What find() reads: the index itself, a constant.
    constexpr const keyword_index& lookup() const { return *this; }

private:
    static_assert(keyword_count < 0xFFFF, "entries are numbered in 16 bits");

    // Few enough entries to a slot that a found word rarely probes twice.
    static constexpr std::size_t slot_count = 4096;
    // 8 KiB, so that it stays in the first-level cache beside the text.
    static constexpr std::size_t present_bits = 65536;

    static constexpr direction other(direction d)
    {
        return d == direction::english_to_velkor ? direction::velkor_to_english : direction::english_to_velkor;
    }

    static constexpr std::string_view column(std::size_t row, direction from)
    {
        return from == direction::english_to_velkor ? keywords[row].english : keywords[row].velkor;
    }

    static constexpr bool is_lower_letter(char c) { return c >= 'a' && c <= 'z'; }

    static constexpr bool is_letters_only(std::string_view s)
    {
        return !s.empty() && std::all_of(s.begin(), s.end(), is_lower_letter);
    }

    static constexpr std::size_t present_word(std::uint64_t h) { return static_cast<std::size_t>(h >> 54); }
    // The filter's bit of a hash within its word: tested by a shift rather than by a mask made for it.
    static constexpr unsigned present_bit_number(std::uint64_t h) { return static_cast<unsigned>(h >> 48) % 64; }
    static constexpr std::uint64_t present_bit(std::uint64_t h) { return std::uint64_t{1} << present_bit_number(h); }
    static constexpr std::size_t slot_of(std::uint64_t h) { return static_cast<std::size_t>(h >> 52) % slot_count; }

    std::array<entry, keyword_count + 1> entries_{};
    std::array<std::uint64_t, present_bits / 64> present_{};
    std::array<std::uint16_t, slot_count> slots_{};  // an entry's index; 0, which no entry has, is empty
    std::size_t entry_count_ = 0;
    std::size_t longest_key_ = 0;
    std::size_t growth_ = 1;
};

inline constexpr keyword_index english_index{direction::english_to_velkor};
inline constexpr keyword_index velkor_index{direction::velkor_to_english};

constexpr const keyword_index& index_for(direction from)
{
    return from == direction::english_to_velkor ? english_index : velkor_index;
}

}  // namespace velkor::engine
