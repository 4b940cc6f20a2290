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

    // The most bytes a value may have, and a translation writes.
    static constexpr std::size_t longest_value = 32;
    // The values that an entry holds itself: all but a few, so that an entry fills half a cache line and the
    // table, looked up at random in a text where nearly every word is a key, stays in the first-level cache.
    static constexpr std::size_t held_value = 15;

    // What a key translates to. The value is followed by zeros up to the size byte, so that the two can be
    // copied in one 16-byte move. A longer value is held, followed by zeros, in the whole of an entry of its own
    // after the others, which no slot finds; the value then holds how many entries on that one is.
    struct alignas(32) entry {
        key letters{};
        char value[held_value] = {};
        std::uint8_t value_size = 0;

        bool holds_value() const { return value_size <= held_value; }
        // The value's bytes, with zeros after them as far as longest_value.
        const char* value_bytes() const
        {
            if (holds_value())
                return value;
            const auto on = static_cast<std::size_t>(static_cast<unsigned char>(value[0]))
                | static_cast<std::size_t>(static_cast<unsigned char>(value[1])) << 8;
            return reinterpret_cast<const char*>(this + on);
        }
        std::string_view translation() const { return {value_bytes(), value_size}; }
    };
    static_assert(sizeof(entry) == 2 * sizeof(key) && offsetof(entry, value_size) == held_value + sizeof(key));
    static_assert(sizeof(entry) == longest_value, "a long value is held in one entry");

    explicit consteval keyword_index(direction from)
    {
        pending_values long_values;
        for (std::size_t row = 0; row < keyword_count; ++row) {
            const std::string_view word = column(row, from);
            if (!is_letters_only(word))
                continue;
            if (word.size() > max_key_letters)
                table_does_not_fit("a vocabulary word is too long to be indexed");
            const std::string_view value = column(row, other(from));
            if (value.size() > longest_value)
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
                e.value_size = static_cast<std::uint8_t>(value.size());
                if (value.size() <= held_value)
                    std::copy(value.begin(), value.end(), e.value);
                else
                    long_values.push(value, entry_count_);
                slots_[k] = static_cast<std::uint16_t>(entry_count_);
                growth_ = std::max(growth_, (value.size() + word.size() - 1) / word.size());
            }
            longest_key_ = std::max(longest_key_, word.size());
        }
        if (2 * entry_count_ > slot_count)
            table_does_not_fit("the index is too small for the vocabulary");
        for (std::size_t n = 0; n < long_values.count; ++n) {
            const std::size_t held_at = entry_count_ + 1 + n;
            const std::size_t on = held_at - long_values.owners[n];
            if (held_at >= entries_.size() || on > 0xFFFF)
                table_does_not_fit("the index has no room for the long values");
            entries_[long_values.owners[n]].value[0] = static_cast<char>(on & 0xFF);
            entries_[long_values.owners[n]].value[1] = static_cast<char>(on >> 8);
            entries_[held_at] = holding(long_values.values[n]);
        }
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

    // The most long values either direction has: the rows with a word of either column too long to be held.
    static constexpr std::size_t most_long_values = [] {
        std::size_t count = 0;
        for (std::size_t row = 0; row < keyword_count; ++row)
            if (std::max(std::string_view(keywords[row].english).size(), std::string_view(keywords[row].velkor).size())
                > held_value)
                ++count;
        return count;
    }();

    // The long values met while the keys are entered, and the entries they belong to, until the keys are in.
    struct pending_values {
        std::array<std::string_view, most_long_values> values{};
        std::array<std::size_t, most_long_values> owners{};
        std::size_t count = 0;

        constexpr void push(std::string_view value, std::size_t owner)
        {
            if (count == values.size())
                table_does_not_fit("the vocabulary has too many long values");
            values[count] = value;
            owners[count++] = owner;
        }
    };

    // An entry whose bytes are `value` and zeros: its letters the first sixteen, little-endian.
    static constexpr entry holding(std::string_view value)
    {
        unsigned char bytes[longest_value] = {};
        std::copy(value.begin(), value.end(), bytes);
        entry e;
        for (std::size_t k = 0; k < e.letters.size(); ++k)
            e.letters[k] = word_blocks::bytes_of(bytes, k, max_key_letters);
        std::copy(bytes + sizeof(key), bytes + sizeof(key) + held_value, e.value);
        e.value_size = bytes[longest_value - 1];
        return e;
    }

    static constexpr std::size_t present_word(std::uint64_t h) { return static_cast<std::size_t>(h >> 54); }
    // The filter's bit of a hash within its word: tested by a shift rather than by a mask made for it.
    static constexpr unsigned present_bit_number(std::uint64_t h) { return static_cast<unsigned>(h >> 48) % 64; }
    static constexpr std::uint64_t present_bit(std::uint64_t h) { return std::uint64_t{1} << present_bit_number(h); }
    static constexpr std::size_t slot_of(std::uint64_t h) { return static_cast<std::size_t>(h >> 52) % slot_count; }

    // Entry 0 is none's; room for the long values after the keys'.
    std::array<entry, keyword_count + 1 + most_long_values> entries_{};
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
