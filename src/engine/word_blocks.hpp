#pragma once

#include "ascii.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// How the indexes see a word: its first bytes in 8-byte blocks, lowered in one step, and hashed by one
// multiply of the first block. The built-in table's keyword_index, made at compile time, and a vocabulary's
// vocabulary_index, made at run time, look words up alike.
namespace velkor::engine::word_blocks {

static_assert(std::endian::native == std::endian::little, "words are read as little-endian blocks");

using block = std::uint64_t;
inline constexpr std::size_t block_size = sizeof(block);
inline constexpr std::size_t max_key_blocks = 2;
inline constexpr std::size_t max_key_letters = max_key_blocks * block_size;
// A word as an index compares it: its letters in lower case, eight to a block, little-endian, the bytes after
// the word zero. No letter is zero, so equal keys are of equal length.
using key = std::array<block, max_key_blocks>;

inline constexpr block case_bits = each_byte(case_bit);

// The bytes of a key of each length in each of its blocks: key_masks[k][n] for block k of n bytes. Block by
// block, so that a lookup finds a block's mask by the length times the size of a block, which an address can
// scale by.
inline constexpr std::array<std::array<block, max_key_letters + 1>, max_key_blocks> key_masks = [] {
    std::array<std::array<block, max_key_letters + 1>, max_key_blocks> masks{};
    for (std::size_t n = 0; n <= max_key_letters; ++n)
        for (std::size_t i = 0; i < n; ++i)
            masks[i / block_size][n] |= block{0xFF} << (8 * (i % block_size));
    return masks;
}();

// Block `k` of the `length` bytes at `word`, at most max_key_letters, the bytes past them zero. Reads the
// block's eight bytes whatever the length.
constexpr block bytes_of(const unsigned char* word, std::size_t k, std::size_t length)
{
    block b = 0;
    if (std::is_constant_evaluated()) {
        for (std::size_t i = 0; i < block_size; ++i)
            b |= block{word[k * block_size + i]} << (8 * i);
    } else {
        std::memcpy(&b, word + k * block_size, block_size);
    }
    return b & key_masks[k][length];
}

// Block `k` of the key of the `length` letters at `word`: the letters lowercased (the case bit set in every
// byte of the word).
constexpr block block_of(const unsigned char* word, std::size_t k, std::size_t length)
{
    return bytes_of(word, k, length) | (case_bits & key_masks[k][length]);
}

// One multiply of the first block: the prefix and the length tell nearly every key apart.
constexpr std::uint64_t hash(block first, std::size_t length)
{
    return (first ^ length) * 0x9E3779B97F4A7C15u;
}

// Whether the `length` letters at `word`, a word an index has found, are all capitals; reads max_key_letters
// bytes, as a lookup does, and takes no branch.
inline bool in_capitals(const unsigned char* word, std::size_t length)
{
    return ((bytes_of(word, 0, length) | bytes_of(word, 1, length)) & case_bits) == 0;
}

}  // namespace velkor::engine::word_blocks
