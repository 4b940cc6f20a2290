#pragma once

#include "vocabulary/keywords.hpp"

#include <velkor/velkor.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace velkor {

// Walking the vocabulary from row 0 costs up to 563 string comparisons for every word. This open-addressing
// table, built from `keywords` at compile time, answers the same question (the first row whose column equals
// the word) with one hash and usually a single probe; most words of a text are not in it at all, which an
// empty slot tells at once.
//
// Only values made of letters alone are entered: a word looked up is always a run of letters, so a value with
// a space or a hyphen can never equal it. Rows are entered from row 0 upwards and a value already present is
// not entered again, so the row found is the first that matches.
class keyword_index {
public:
    // Words are compared and hashed in 8-byte blocks, lowercased in one step; keys of up to three blocks are
    // supported.
    using block = std::uint64_t;
    static constexpr std::size_t block_size = sizeof(block);
    static constexpr std::size_t max_key_blocks = 3;
    static constexpr std::size_t max_key_letters = max_key_blocks * block_size;
    // A word as the index compares it: its letters in lower case, eight to a block, little-endian, the bytes
    // after the word zero.
    using key_blocks = std::array<block, max_key_blocks>;

    explicit consteval keyword_index(direction from) : from_(from)
    {
        for (std::size_t row = 0; row < keyword_count; ++row) {
            const std::string_view key = column(row, from_);
            if (!is_letters_only(key))
                continue;
            if (key.size() > max_key_letters)
                throw "a vocabulary value is too long to be indexed";
            key_blocks_[row] = blocks_of(key);
            const std::uint64_t h = hash(key.size(), key_blocks_[row]);
            present_[(h >> 32) % present_bits / 64] |= std::uint64_t{1} << ((h >> 32) % 64);
            std::size_t k = slot_of(h);
            while (slots_[k].row_plus_one != 0 && column(slots_[k].row_plus_one - 1, from_) != key)
                k = (k + 1) % slot_count;
            if (slots_[k].row_plus_one == 0) {
                slots_[k] = {static_cast<std::uint16_t>(row + 1), static_cast<std::uint8_t>(key.size())};
                ++entries_;
            }
            longest_key_ = std::max(longest_key_, key.size());
        }
        if (2 * entries_ > slot_count)
            throw "the index is too small for the vocabulary";
        for (const slot s : slots_) {
            if (s.row_plus_one != 0) {
                const std::size_t value = column(s.row_plus_one - 1, other(from_)).size();
                growth_ = std::max(growth_, (value + s.length - 1) / s.length);
            }
        }
    }

    // The translation of a word given as its blocks, or empty.
    std::string_view find(const key_blocks& word, std::size_t length) const
    {
        if (length == 0 || length > longest_key_)
            return {};
        const std::uint64_t h = hash(length, word);
        if ((present_[(h >> 32) % present_bits / 64] >> ((h >> 32) % 64) & 1) == 0)
            return {};
        for (std::size_t k = slot_of(h);; k = (k + 1) % slot_count) {
            const slot s = slots_[k];
            if (s.row_plus_one == 0)
                return {};
            if (s.length == length && key_blocks_[s.row_plus_one - 1] == word)
                return column(s.row_plus_one - 1, other(from_));
        }
    }

    // The translation of the `length` letters at `word`, in either case, or empty. `word` must have
    // max_key_letters readable bytes, whatever follows the letters.
    std::string_view find(const char* word, std::size_t length) const
    {
        if (length > longest_key_)
            return {};
        key_blocks blocks{};
        for (std::size_t at = 0, k = 0; at < length; at += block_size, ++k) {
            std::memcpy(&blocks[k], word + at, block_size);
            blocks[k] = (blocks[k] | lower_case_bits) & low_bytes_mask(length - at);
        }
        return find(blocks, length);
    }

    // The length of the longest value entered: no longer word can be found.
    constexpr std::size_t longest_key() const { return longest_key_; }

    // The most bytes a translation writes per letter of the word it replaces, rounded up.
    constexpr std::size_t growth() const { return growth_; }

    // Letters differ from their lower case in bit 0x20 alone.
    static constexpr block lower_case_bits = 0x2020202020202020u;

    // Bytes [0, n) of a block, for n up to 8 and beyond.
    static constexpr block low_bytes_mask(std::size_t n)
    {
        return n >= block_size ? ~block{0} : (block{1} << (8 * n)) - 1;
    }

private:
    static_assert(std::endian::native == std::endian::little, "words are read as little-endian blocks");
    static_assert(keyword_count < 0xFFFF, "rows are stored in 16 bits");

    static constexpr std::size_t slot_count = 2048;
    // A bit per hash value range, set where some key hashes to it: most words that are not keys are told by
    // one bit, without a probe that could go either way.
    static constexpr std::size_t present_bits = 16384;

    struct slot {
        std::uint16_t row_plus_one = 0;  // 0: empty
        std::uint8_t length = 0;
    };

    static constexpr direction other(direction d)
    {
        return d == direction::english_to_velkor ? direction::velkor_to_english : direction::english_to_velkor;
    }

    static constexpr std::string_view column(std::size_t row, direction from)
    {
        return from == direction::english_to_velkor ? keywords[row].english : keywords[row].velkor;
    }

    static constexpr bool is_letters_only(std::string_view s)
    {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    }

    // The key's bytes as the blocks find() reads, little-endian and zero-padded.
    static constexpr key_blocks blocks_of(std::string_view key)
    {
        key_blocks blocks{};
        for (std::size_t k = 0; k < key.size(); ++k)
            blocks[k / block_size] |= block{static_cast<unsigned char>(key[k])} << (8 * (k % block_size));
        return blocks;
    }

    static constexpr std::uint64_t hash(std::size_t length, const key_blocks& blocks)
    {
        std::uint64_t h = length;
        for (std::size_t k = 0; k * block_size < length; ++k)
            h = (h ^ blocks[k]) * 0x9E3779B97F4A7C15u;
        return h;
    }

    static constexpr std::size_t slot_of(std::uint64_t h) { return static_cast<std::size_t>(h >> 53) % slot_count; }

    direction from_;
    std::array<slot, slot_count> slots_{};
    std::array<std::uint64_t, present_bits / 64> present_{};
    std::array<key_blocks, keyword_count> key_blocks_{};
    std::size_t entries_ = 0;
    std::size_t longest_key_ = 0;
    std::size_t growth_ = 1;
};

inline constexpr keyword_index english_index{direction::english_to_velkor};
inline constexpr keyword_index velkor_index{direction::velkor_to_english};

constexpr const keyword_index& index_for(direction from)
{
    return from == direction::english_to_velkor ? english_index : velkor_index;
}

}  // namespace velkor
