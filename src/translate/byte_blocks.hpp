#pragma once

#include "translate/ascii.hpp"
#include "translate/rules.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace velkor {

// The ways of reading a text a block at a time. copy() copies the `width` bytes that follow the last block
// copied to the output as an untranslated text comes out, and returns one bit per byte, bit k for byte k, set
// where the byte belongs to a word. A gap, the text after a word the caller has translated, is copied the same
// way by copy_gap(), `gap_width` bytes a call, from start_gap() on; it leaves alone what the next copy() knows
// of the last block.

// Eight bytes in a 64-bit word, for any CPU.
class portable_blocks {
public:
    static constexpr std::size_t width = 8;
    static constexpr std::size_t gap_width = 8;

    template <class Rules>
    std::uint64_t copy(const unsigned char* in, char* out)
    {
        return copy_from<Rules>(in, out, last_letters_);
    }

    void start_gap() { gap_letters_ = 0; }

    template <class Rules>
    void copy_gap(const unsigned char* in, char* out)
    {
        copy_from<Rules>(in, out, gap_letters_);
    }

private:
    template <class Rules>
    static std::uint64_t copy_from(const unsigned char* in, char* out, std::uint64_t& last_letters)
    {
        std::uint64_t b = 0;
        std::memcpy(&b, in, sizeof b);
        const std::uint64_t letters = letter_bits(b);
        if constexpr (Rules::lowercase_unknown) {
            const std::uint64_t follows_letter = (letters << 8) | (last_letters >> 56);
            b |= ((letters & follows_letter) >> 7) * case_bit;
            last_letters = letters;
        }
        std::memcpy(out, &b, sizeof b);
        const std::uint64_t words = Rules::high_bytes_in_words ? letters | (b & each_byte(0x80)) : letters;
        // Bit 7 of each byte, gathered into the low eight bits.
        return ((words >> 7) * 0x0102040810204080u) >> 56;
    }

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

    std::uint64_t last_letters_ = 0;
    std::uint64_t gap_letters_ = 0;
};

#if defined(__x86_64__)

// Thirty-two bytes in two SSE2 registers, which every x86-64 CPU has.
class sse2_blocks {
public:
    static constexpr std::size_t width = 32;
    static constexpr std::size_t gap_width = 16;

    template <class Rules>
    std::uint64_t copy(const unsigned char* in, char* out)
    {
        const std::uint64_t low = copy16<Rules>(in, out, last_letters_);
        return low | copy16<Rules>(in + 16, out + 16, last_letters_) << 16;
    }

    void start_gap() { gap_letters_ = _mm_setzero_si128(); }

    template <class Rules>
    void copy_gap(const unsigned char* in, char* out)
    {
        copy16<Rules>(in, out, gap_letters_);
    }

private:
    template <class Rules>
    static std::uint64_t copy16(const unsigned char* in, char* out, __m128i& last_letters)
    {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        // A letter, folded to lower case and moved so that 'a' is the least signed byte, is less than 'z' is.
        const __m128i folded = _mm_or_si128(b, _mm_set1_epi8(static_cast<char>(case_bit)));
        const __m128i letters = _mm_cmplt_epi8(_mm_add_epi8(folded, _mm_set1_epi8(static_cast<char>(0x80 - 'a'))),
                                               _mm_set1_epi8(static_cast<char>(0x80 + 26)));
        if constexpr (Rules::lowercase_unknown) {
            const __m128i follows_letter = _mm_or_si128(_mm_slli_si128(letters, 1), _mm_srli_si128(last_letters, 15));
            const __m128i lower
                = _mm_and_si128(_mm_and_si128(letters, follows_letter), _mm_set1_epi8(static_cast<char>(case_bit)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(b, lower));
            last_letters = letters;
            return static_cast<std::uint32_t>(_mm_movemask_epi8(letters));
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), b);
            return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(letters, b)));
        }
    }

    __m128i last_letters_ = _mm_setzero_si128();
    __m128i gap_letters_ = _mm_setzero_si128();
};

// Sixty-four bytes in two AVX2 registers, on the CPUs that have it.
class avx2_blocks {
public:
    static constexpr std::size_t width = 64;
    static constexpr std::size_t gap_width = 32;

    [[gnu::target("avx2")]] avx2_blocks() : last_letters_(_mm256_setzero_si256()), gap_letters_(last_letters_) {}

    template <class Rules>
    [[gnu::target("avx2")]] std::uint64_t copy(const unsigned char* in, char* out)
    {
        const std::uint64_t low = copy32<Rules>(in, out, last_letters_);
        return low | copy32<Rules>(in + 32, out + 32, last_letters_) << 32;
    }

    [[gnu::target("avx2")]] void start_gap() { gap_letters_ = _mm256_setzero_si256(); }

    template <class Rules>
    [[gnu::target("avx2")]] void copy_gap(const unsigned char* in, char* out)
    {
        copy32<Rules>(in, out, gap_letters_);
    }

private:
    template <class Rules>
    [[gnu::target("avx2")]] static std::uint64_t copy32(const unsigned char* in, char* out, __m256i& last_letters)
    {
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
        // As sse2_blocks tells letters, on twice as many bytes.
        const __m256i folded = _mm256_or_si256(b, _mm256_set1_epi8(static_cast<char>(case_bit)));
        const __m256i letters
            = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0x80 + 26)),
                                _mm256_add_epi8(folded, _mm256_set1_epi8(static_cast<char>(0x80 - 'a'))));
        if constexpr (Rules::lowercase_unknown) {
            // The letters moved up a byte, across the two lanes, the last block's last byte entering below.
            const __m256i follows_letter
                = _mm256_alignr_epi8(letters, _mm256_permute2x128_si256(last_letters, letters, 0x21), 15);
            const __m256i lower = _mm256_and_si256(_mm256_and_si256(letters, follows_letter),
                                                   _mm256_set1_epi8(static_cast<char>(case_bit)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_or_si256(b, lower));
            last_letters = letters;
            return static_cast<std::uint32_t>(_mm256_movemask_epi8(letters));
        } else {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), b);
            return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(letters, b)));
        }
    }

    __m256i last_letters_;
    __m256i gap_letters_;
};

#endif

}  // namespace velkor
