#pragma once

#include "ascii.hpp"
#include "fixed_array.hpp"
#include "modes.hpp"
#include "rules.hpp"
#include "vocabulary.hpp"
#include "word_blocks.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace velkor::engine {

// The keys of one direction of a vocabulary, looked up as keyword_index looks up the built-in table's: one
// multiply, a bit of a filter that tells most words of a text are not there, and usually a single probe and
// one 16-byte compare. A key is entered by its first word, the word bytes it begins with, lowered as the text's
// words are (the case bit set in every byte). The entry of a word that is itself a key, of ASCII letters and
// shorter than the compare, with no other key entered by it, holds its value: the fast path. Every other entry
// (a phrase begins with the word, the word holds a byte above 0x7F, is too long for the compare, or its value
// longer than a value block) holds a group of candidate keys, the longest first, which longest_match() compares
// with the text in turn. A key that does not begin and end with a word byte can never match and is left out.
class vocabulary_index {
public:
    static constexpr bool has_phrases = true;
    using block = word_blocks::block;
    using key = word_blocks::key;
    // The bytes of a word that the fast compare sees.
    static constexpr std::size_t max_key_letters = word_blocks::max_key_letters;

    // An entry fills half a cache line. On the fast path a value of up to inline_value bytes is held in the
    // entry itself, so that the compare and the copy read one line; a longer one, up to a value block, where
    // the vocabulary keeps it. The value's first byte is kept in capital too, for a word that begins with one.
    static constexpr std::size_t inline_value = 14;
    enum kind : std::uint8_t { held_value = inline_value + 1, group_of_keys };
    struct alignas(32) entry {
        key letters{};
        // The value itself; or where it is and its size; or the number of the group.
        char value[inline_value] = {};
        // The size of the value held, or what the entry holds instead.
        std::uint8_t kind = 0;
        char value_first_in_capital = 0;

        bool in_group() const { return kind == group_of_keys; }
        std::uint32_t group() const
        {
            std::uint32_t number = 0;
            std::memcpy(&number, value, sizeof number);
            return number;
        }
        // The value and its size; `block` is where its bytes can be read as a whole value block.
        std::string_view translation() const
        {
            if (kind <= inline_value)
                return {value, kind};
            const char* at = nullptr;
            std::uint32_t size = 0;
            std::memcpy(&at, value, sizeof at);
            std::memcpy(&size, value + sizeof at, sizeof size);
            return {at, size};
        }
    };

    // A key matched at a word start: its length and row, or none; or undecided, when a key may match that
    // runs past the end of the text seen, which goes on.
    struct match {
        std::size_t length = 0;
        std::size_t row = 0;
        bool found = false;
        bool undecided = false;
    };

    // The index of `words` for direction `from`, or null when memory is short.
    static const vocabulary_index* make(const vocabulary& words, direction from);

    // What find() reads, by value: held in registers by a caller that writes through char pointers, which
    // might otherwise alias the index and have it read again after every write.
    struct lookup_view {
        const entry* entries;
        const std::uint32_t* slots;
        const std::uint64_t* present;
        // The slots' number is 1 << (64 - slot_shift); the filter has sixteen bits a slot.
        unsigned slot_shift;

        // The entry for the word of `length` bytes at `word`, or null; reads max_key_letters bytes at `word`,
        // whatever follows the word.
        const entry* find(const unsigned char* word, std::size_t length) const
        {
            const std::size_t compared = length < max_key_letters ? length : max_key_letters;
            const block first = word_blocks::block_of(word, 0, compared);
            // The hash's top bits: a slot's number, and four more, which with it pick a bit of the filter.
            const std::uint64_t top = word_blocks::hash(first, compared) >> (slot_shift - 4);
            if ((present[top >> 6] & (std::uint64_t{1} << (top & 63))) == 0)
                return nullptr;
            const block second = word_blocks::block_of(word, 1, compared);
            for (std::size_t k = top >> 4;; k = (k + 1) & (~std::size_t{0} >> slot_shift)) {
                if (slots[k] == 0)
                    return nullptr;
                const entry& e = entries[slots[k]];
                if (e.letters[0] == first && e.letters[1] == second)
                    return &e;
            }
        }
    };

    lookup_view lookup() const { return {entries_.data(), slots_.data(), present_.data(), slot_shift_}; }

    const entry* find(const unsigned char* word, std::size_t length) const { return lookup().find(word, length); }

    // The longest key of the group of `found`, the entry of the word at `word`, that matches the text from
    // there to `end`, at which the text ends when `text_ends`.
    match longest_match(const entry& found, const unsigned char* word, const unsigned char* end, bool text_ends) const;

    std::string_view value(std::size_t row) const { return words_.value(row, from_); }

    // The longest key that can match, and the longest run of word bytes inside one.
    std::size_t longest_key() const { return longest_key_; }
    std::size_t longest_word() const { return longest_word_; }
    // How far past a word's start the text must be seen to translate it.
    std::size_t lookahead() const { return longest_key_ + 1 > max_key_letters ? longest_key_ + 1 : max_key_letters; }

    // The most bytes a translation writes per byte of the text it replaces, rounded up.
    std::size_t growth() const { return growth_; }

private:
    vocabulary_index(const vocabulary& words, direction from);
    bool build();
    std::uint32_t enter(const unsigned char* word, std::size_t length);

    const vocabulary& words_;
    direction from_;
    fixed_array<entry> entries_;          // entry 0 is none's
    fixed_array<std::uint32_t> slots_;    // an entry's number; 0 is an empty slot
    fixed_array<std::uint64_t> present_;  // a bit for each hash prefix of an entry
    unsigned slot_shift_ = 0;
    // Each group's candidate keys, the longest first, and where each group starts, past the last its end: the keys
    // one after another, so that a group is read in one run: each its size in a byte, its row and its bytes.
    fixed_array<char> group_keys_;
    fixed_array<std::size_t> group_starts_;
    std::size_t longest_key_ = 0;
    std::size_t longest_word_ = 0;
    std::size_t growth_ = 1;
};

}  // namespace velkor::engine
