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
#include <utility>

namespace velkor::engine {

// The keys of one direction of a vocabulary, looked up as keyword_index looks up the built-in table's: one
// multiply, a bit of a filter that tells most words of a text are not there, and usually a single probe and
// one 16-byte compare. A key is entered by its first word, the word bytes it begins with, lowered as the text's
// words are (the case bit set in every byte). The entry of a word that is itself a key, of ASCII letters and
// shorter than the compare, with no other key entered by it and a value short enough to be held in the entry,
// holds that value: the fast path. Every other entry (a phrase begins with the word, the word holds a byte above
// 0x7F, is too long for the compare, or its value is longer) holds a group of candidate keys: its phrases, then
// its keys that are the word alone, each in the order of their bytes with ASCII letters lowered, in which
// longest_match() narrows down the keys that hold the text a byte at a time, as thousands of phrases may begin
// with one word, and compares the few left with the text in turn. A key that does not begin and end with a word
// byte can never match and is left out.
class vocabulary_index {
public:
    static constexpr bool has_phrases = true;
    using block = word_blocks::block;
    using key = word_blocks::key;
    // The bytes of a word that the fast compare sees.
    static constexpr std::size_t max_key_letters = word_blocks::max_key_letters;

    // An entry fills half a cache line. On the fast path the value, of up to inline_value bytes, is held in
    // the entry itself, so that the compare and the copy read one line and the copy is one 16-byte move.
    static constexpr std::size_t inline_value = 14;
    static constexpr std::uint8_t group_of_keys = inline_value + 1;
    struct alignas(32) entry {
        key letters{};
        // The value itself, or the number of the group.
        char value[inline_value] = {};
        // The size of the value held, or group_of_keys.
        std::uint8_t kind = 0;
        // What turns the value's first byte into a capital: the case bit when it is a lower-case ASCII letter.
        unsigned char capital_flip = 0;

        bool in_group() const { return kind == group_of_keys; }
        std::uint32_t group() const
        {
            std::uint32_t number = 0;
            std::memcpy(&number, value, sizeof number);
            return number;
        }
        // Whether a phrase of the group may match at the word that ends at `word_end`, which has two bytes
        // readable: only when the text after the word goes on as one does, told by a bit of a filter of the two
        // bytes after a phrase's first word. Most words that begin a phrase are common words, which a text
        // mostly follows otherwise. A group whose first word runs past the compare has every bit set.
        bool phrase_may_match_at(const unsigned char* word_end) const
        {
            std::uint64_t followers = 0;
            std::memcpy(&followers, value + followers_at, sizeof followers);
            return (followers & follower_bit(word_end)) != 0;
        }
        // Whether a key of the group is the word alone, a word shorter than the compare.
        bool has_word_key() const { return value[word_keys_at] != 0; }
        // Whether the next entry holds the translation of the group's key that is the word alone, as an entry of
        // the fast path: the word's, wherever the text rules out its phrases.
        bool has_word_translation() const { return in_group() && value[word_translation_at] != 0; }
        // The bit of the filter for the two bytes at `after`, a key's or the text's, the second in lower case.
        static std::uint64_t follower_bit(const unsigned char* after)
        {
            const unsigned pair = after[0] | (unsigned{after[1]} | case_bit) << 8;
            return std::uint64_t{1} << ((pair * 0x9E3779B1u) >> 26);
        }
        // The entry of the fast path that follows its group's holds, rather than letters, which it has no use
        // for, a finer filter of the group's phrases: of three bytes after a phrase's first word, 128 bits.
        // Whether a phrase may match at the word that ends at `word_end`, which has three bytes readable.
        bool phrase_may_follow(const unsigned char* word_end) const
        {
            const unsigned bit = fine_follower_bit(word_end[0], word_end[1], fine_follower_class(word_end[2]));
            return ((letters[bit / 64] >> (bit % 64)) & 1) != 0;
        }
        // The bit of that filter for three bytes after a word, a key's or the text's: the first as it is, the
        // second in lower case, the third as fine_follower_class() takes it.
        static unsigned fine_follower_bit(unsigned char first, unsigned char second, unsigned char third)
        {
            const unsigned bytes = first | (unsigned{second} | case_bit) << 8 | unsigned{third} << 16;
            return (bytes * 0x9E3779B1u) >> 25;
        }
        // A word byte in lower case, and any other byte as 0, which is also what a key that ends there gives:
        // its match ends a word.
        static unsigned char fine_follower_class(unsigned char third)
        {
            return is_word_byte<pipeline_rules>(third) ? static_cast<unsigned char>(third | case_bit) : 0;
        }
        // A group's number, its filter, whether a key is the word alone and whether its translation follows.
        static constexpr std::size_t followers_at = sizeof(std::uint32_t);
        static constexpr std::size_t word_keys_at = followers_at + sizeof(std::uint64_t);
        static constexpr std::size_t word_translation_at = word_keys_at + 1;
        std::string_view translation() const { return {value, kind}; }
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
        // The slots' number is 1 << (64 - filter_shift - 4); the filter has sixteen bits a slot.
        unsigned filter_shift;

        // What the blocks look up: the entry for the word of `length` bytes at `word`, or null, but for a word
        // that begins phrases, none of which the two bytes after the word let match, the entry of its key that
        // is the word alone, the fast path's when it has one, or null when it has none. Reads max_key_letters
        // bytes at `word`, whatever follows the word, and the three bytes after the word.
        const entry* find(const unsigned char* word, std::size_t length) const { return look_up<true>(word, length); }

        // The entry for the word of `length` bytes at `word`, or null; reads max_key_letters bytes at `word`,
        // whatever follows the word.
        const entry* find_word(const unsigned char* word, std::size_t length) const
        {
            return look_up<false>(word, length);
        }

        // The top bits of the hash of a word's first block: a slot's number, and four more, which with it pick a
        // bit of the filter.
        std::uint64_t top_of(block first, std::size_t length) const
        {
            return word_blocks::hash(first, length) >> filter_shift;
        }

        template <bool past_ruled_out_phrases>
        const entry* look_up(const unsigned char* word, std::size_t length) const
        {
            const std::size_t compared = length < max_key_letters ? length : max_key_letters;
            const block first = word_blocks::block_of(word, 0, compared);
            const std::uint64_t top = top_of(first, compared);
            if ((present[top >> 6] & (std::uint64_t{1} << (top & 63))) == 0)
                return nullptr;
            const block second = word_blocks::block_of(word, 1, compared);
            for (std::size_t k = top >> 4;; k = (k + 1) & (~std::size_t{0} >> (filter_shift + 4))) {
                if (slots[k] == 0)
                    return nullptr;
                const entry& e = entries[slots[k]];
                if (e.letters[0] != first || e.letters[1] != second)
                    continue;
                if (past_ruled_out_phrases && e.in_group()) [[unlikely]] {
                    const unsigned char* const word_end = word + length;
                    if (e.has_word_translation())
                        return e.phrase_may_match_at(word_end) && (&e + 1)->phrase_may_follow(word_end) ? &e : &e + 1;
                    if (!e.phrase_may_match_at(word_end))
                        return e.has_word_key() ? &e : nullptr;
                }
                return &e;
            }
        }
    };

    lookup_view lookup() const { return {entries_.data(), slots_.data(), present_.data(), slot_shift_ - 4}; }

    // The entry for the word of `length` bytes at `word`, or null; reads max_key_letters bytes at `word`.
    const entry* find(const unsigned char* word, std::size_t length) const { return lookup().find_word(word, length); }

    // The longest key of the group of `found`, the entry of the word at `word`, that matches the text from
    // there to `end`, at which the text ends when `text_ends`.
    // Only its keys that are the word alone are compared when `word_keys_only`.
    match longest_match(const entry& found, const unsigned char* word, const unsigned char* end, bool text_ends,
                        bool word_keys_only = false) const
    {
        // The common case, a word that begins phrases and is a key itself, none of the phrases possible here,
        // costs no call.
        const key_group& keys = groups_[found.group()];
        if (word_keys_only && keys.plain_word_size != 0)
            return plain_word_match(keys, word, end, text_ends);
        return longest_of_group(keys, word, end, text_ends, word_keys_only);
    }

    std::string_view value(std::size_t row) const { return words_.value(row, from_); }

    // The longest key that can match, and the longest run of word bytes inside one.
    std::size_t longest_key() const { return longest_key_; }
    std::size_t longest_word() const { return longest_word_; }
    // How far past a word's start the text must be seen to translate it.
    std::size_t lookahead() const { return longest_key_ + 1 > max_key_letters ? longest_key_ + 1 : max_key_letters; }

    // The most bytes a translation writes per byte of the text it replaces, rounded up.
    std::size_t growth() const { return growth_; }

private:
    // Where a group's keys lie in key_starts_: its phrases, and then its keys that are the word alone, which the
    // next group's phrases end. A group's key that is the word alone and plain, of ASCII letters and shorter than
    // the compare, is the only one of that part, and the word of any text its entry is found for: its row and
    // size, the size 0 when there is none.
    struct key_group {
        std::size_t phrases;
        std::size_t word_keys;
        std::uint32_t plain_word_row;
        std::uint8_t plain_word_size;
    };

    vocabulary_index(const vocabulary& words, direction from);
    bool build();
    bool fill_groups(fixed_array<std::uint32_t>& entry_of);
    void add_word_translations();
    key fine_followers(const key_group& keys) const;
    // The entry of the `length` bytes at `word`, which may be read max_key_letters bytes on, whose hash has the
    // top `top`, and whether it is new.
    std::pair<std::uint32_t, bool> enter(const unsigned char* word, std::size_t length, std::uint64_t top);

    const vocabulary& words_;
    direction from_;
    fixed_array<entry> entries_;          // entry 0 is none's
    fixed_array<std::uint32_t> slots_;    // an entry's number; 0 is an empty slot
    fixed_array<std::uint64_t> present_;  // a bit for each hash prefix of an entry
    unsigned slot_shift_ = 0;
    // The longest key of [first, last), keys of a group's one part given by where they start, that matches.
    match longest_of(const std::size_t* first, const std::size_t* last, const unsigned char* word, std::size_t seen,
                     bool text_ends) const;
    match longest_of_group(const key_group& keys, const unsigned char* word, const unsigned char* end, bool text_ends,
                           bool word_keys_only) const;
    // The group's plain key that is the word alone, which the text's word at `word` is, as its entry was found
    // for it: it matches where the word ends.
    static match plain_word_match(const key_group& keys, const unsigned char* word, const unsigned char* end,
                                  bool text_ends)
    {
        const std::size_t size = keys.plain_word_size;
        const match whole{.length = size, .row = keys.plain_word_row, .found = true};
        if (size < static_cast<std::size_t>(end - word))
            return is_word_byte<pipeline_rules>(word[size]) ? match{} : whole;
        if (!text_ends)
            return {.undecided = true};
        return size == static_cast<std::size_t>(end - word) ? whole : match{};
    }

    // Each group's candidate keys, its phrases and then its keys that are the word alone, each part in the order
    // of their bytes with ASCII letters lowered, keys alike but for case kept once, the first pair's: one after
    // another, each its size in a byte, its row and its bytes, so that a few are read in one run; where each key
    // starts, so that many are halved, past the last key its end; and the groups, past the last one whose
    // phrases start at that end.
    fixed_array<char> group_keys_;
    fixed_array<std::size_t> key_starts_;
    fixed_array<key_group> groups_;
    std::size_t longest_key_ = 0;
    std::size_t longest_word_ = 0;
    std::size_t growth_ = 1;
};

}  // namespace velkor::engine
