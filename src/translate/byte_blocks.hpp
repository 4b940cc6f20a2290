#pragma once

#include "translate/ascii.hpp"
#include "translate/rules.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace velkor {

// The ways of reading a text a block at a time. Each copies `width` bytes to the output as an untranslated
// text comes out (under the classic rules with every letter lowered, the first letters of words being the
// caller's to put back) and returns one bit per byte, bit k for byte k, set where the byte belongs to a word.

// Eight bytes in a 64-bit word, for any CPU.
struct portable_blocks {
    static constexpr std::size_t width = 8;

    template <class Rules>
    static std::uint32_t copy(const unsigned char* in, char* out)
    {
        std::uint64_t b = 0;
        std::memcpy(&b, in, sizeof b);
        const std::uint64_t letters = letter_bits(b);
        const std::uint64_t words = Rules::high_bytes_in_words ? letters | (b & each_byte(0x80)) : letters;
        if constexpr (Rules::lowercase_unknown)
            b |= (letters >> 7) * case_bit;
        std::memcpy(out, &b, sizeof b);
        // Bit 7 of each byte, gathered into the low eight bits.
        return static_cast<std::uint32_t>(((words >> 7) * 0x0102040810204080u) >> 56);
    }

private:
    static constexpr std::uint64_t each_byte(unsigned char b) { return 0x0101010101010101u * b; }

    // Bit 7 of each byte of the result is set where that byte of `b` is a letter.
    static constexpr std::uint64_t letter_bits(std::uint64_t b)
    {
        const std::uint64_t folded = b | each_byte(case_bit);  // upper case onto lower case
        const std::uint64_t low7 = folded & each_byte(0x7F);   // so that no sum below carries into the next byte
        const std::uint64_t from_a = low7 + each_byte(0x80 - 'a');
        const std::uint64_t past_z = low7 + each_byte(0x80 - 'z' - 1);
        return from_a & ~past_z & ~folded & each_byte(0x80);
    }
};

#if defined(__x86_64__)

// Sixteen bytes with SSE2, which every x86-64 CPU has.
struct sse2_blocks {
    static constexpr std::size_t width = 16;

    template <class Rules>
    static std::uint32_t copy(const unsigned char* in, char* out)
    {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        // A letter, folded to lower case and moved so that 'a' is the least signed byte, is less than 'z' is.
        const __m128i folded = _mm_or_si128(b, _mm_set1_epi8(static_cast<char>(case_bit)));
        const __m128i letters = _mm_cmplt_epi8(_mm_add_epi8(folded, _mm_set1_epi8(static_cast<char>(0x80 - 'a'))),
                                               _mm_set1_epi8(static_cast<char>(0x80 + 26)));
        if constexpr (Rules::lowercase_unknown) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                             _mm_or_si128(b, _mm_and_si128(letters, _mm_set1_epi8(static_cast<char>(case_bit)))));
            return static_cast<std::uint32_t>(_mm_movemask_epi8(letters));
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), b);
            return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(letters, b)));
        }
    }
};

// Thirty-two bytes with AVX2, on the CPUs that have it.
struct avx2_blocks {
    static constexpr std::size_t width = 32;

    template <class Rules>
    [[gnu::target("avx2")]] static std::uint32_t copy(const unsigned char* in, char* out)
    {
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
        // As sse2_blocks tells letters, on twice as many bytes.
        const __m256i folded = _mm256_or_si256(b, _mm256_set1_epi8(static_cast<char>(case_bit)));
        const __m256i letters
            = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0x80 + 26)),
                                _mm256_add_epi8(folded, _mm256_set1_epi8(static_cast<char>(0x80 - 'a'))));
        if constexpr (Rules::lowercase_unknown) {
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(out),
                _mm256_or_si256(b, _mm256_and_si256(letters, _mm256_set1_epi8(static_cast<char>(case_bit)))));
            return static_cast<std::uint32_t>(_mm256_movemask_epi8(letters));
        } else {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), b);
            return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(letters, b)));
        }
    }
};

#endif

}  // namespace velkor
