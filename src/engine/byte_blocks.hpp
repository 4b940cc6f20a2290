#pragma once

#include "ascii.hpp"
#include "rules.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace velkor::engine {

// The ways of reading a text a block at a time, `units` steps of `Step` to a block. copy() copies the `width`
// bytes that follow the last block copied to the output as an untranslated text comes out, and returns one
// bit per byte, bit k for byte k, set where the byte belongs to a word. A gap, the text after a word the
// caller has translated, is copied the same way by copy_gap(), a step of `GapStep` a call, from start_gap()
// on; it leaves alone what the next copy() knows of the last block. A gap usually ends at the next word, a few
// bytes on, so that a narrower step than the block's may copy it faster.
//
// A step copies Step::width bytes, and keeps in a Step::letters where the letters of those bytes are, for
// the next step to know whether its first byte follows one.
template <class Step, std::size_t units, class GapStep = Step>
class step_blocks {
public:
    static constexpr std::size_t width = units * Step::width;
    static constexpr std::size_t gap_width = GapStep::width;

    step_blocks()
    {
        Step::clear(last_letters_);
        GapStep::clear(gap_letters_);
    }

    template <class Rules>
    std::uint64_t copy(const unsigned char* in, char* out)
    {
        std::uint64_t bits = 0;
        for (std::size_t k = 0; k < units; ++k)
            bits |= Step::template copy<Rules>(in + k * Step::width, out + k * Step::width, last_letters_)
                << (k * Step::width);
        return bits;
    }

    void start_gap() { GapStep::clear(gap_letters_); }

    template <class Rules>
    void copy_gap(const unsigned char* in, char* out)
    {
        GapStep::template copy<Rules>(in, out, gap_letters_);
    }

private:
    typename Step::letters last_letters_;
    typename GapStep::letters gap_letters_;
};

// Eight bytes in a 64-bit word, for any CPU.
struct portable_step {
    static constexpr std::size_t width = 8;
    using letters = std::uint64_t;

    static void clear(letters& none) { none = 0; }

    template <class Rules>
    static std::uint64_t copy(const unsigned char* in, char* out, letters& last_letters)
    {
        std::uint64_t b = 0;
        std::memcpy(&b, in, sizeof b);
        const std::uint64_t found = letter_bits(b);
        if constexpr (Rules::lowercase_unknown) {
            const std::uint64_t follows_letter = (found << 8) | (last_letters >> 56);
            b |= ((found & follows_letter) >> 7) * case_bit;
            last_letters = found;
        }
        std::memcpy(out, &b, sizeof b);
        const std::uint64_t words = Rules::high_bytes_in_words ? found | (b & each_byte(0x80)) : found;
        // Bit 7 of each byte, gathered into the low eight bits.
        return ((words >> 7) * 0x0102040810204080u) >> 56;
    }
};

using portable_blocks = step_blocks<portable_step, 1>;

#if defined(__x86_64__)

// Sixteen bytes in an SSE2 register, which every x86-64 CPU has.
struct sse2_step {
    static constexpr std::size_t width = 16;
    using letters = __m128i;

    static void clear(letters& none) { none = _mm_setzero_si128(); }

    template <class Rules>
    static std::uint64_t copy(const unsigned char* in, char* out, letters& last_letters)
    {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        // A letter, folded to lower case and moved so that 'a' is the least signed byte, is less than 'z' is.
        const __m128i folded = _mm_or_si128(b, _mm_set1_epi8(static_cast<char>(case_bit)));
        const __m128i found = _mm_cmplt_epi8(_mm_add_epi8(folded, _mm_set1_epi8(static_cast<char>(0x80 - 'a'))),
                                             _mm_set1_epi8(static_cast<char>(0x80 + 26)));
        __m128i copied = b;
        if constexpr (Rules::lowercase_unknown) {
            const __m128i follows_letter = _mm_or_si128(_mm_slli_si128(found, 1), _mm_srli_si128(last_letters, 15));
            copied = _mm_or_si128(
                b, _mm_and_si128(_mm_and_si128(found, follows_letter), _mm_set1_epi8(static_cast<char>(case_bit))));
            last_letters = found;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), copied);
        const __m128i words = Rules::high_bytes_in_words ? _mm_or_si128(found, b) : found;
        return static_cast<std::uint32_t>(_mm_movemask_epi8(words));
    }
};

// Two registers a block, so that the loop over a block's words ends half as often.
using sse2_blocks = step_blocks<sse2_step, 2>;

// Thirty-two bytes in an AVX2 register, on the CPUs that have it.
struct avx2_step {
    static constexpr std::size_t width = 32;
    using letters = __m256i;

    [[gnu::target("avx2")]] static void clear(letters& none) { none = _mm256_setzero_si256(); }

    template <class Rules>
    [[gnu::target("avx2")]] static std::uint64_t copy(const unsigned char* in, char* out, letters& last_letters)
    {
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
        // As sse2_step tells letters, on twice as many bytes.
        const __m256i folded = _mm256_or_si256(b, _mm256_set1_epi8(static_cast<char>(case_bit)));
        const __m256i found
            = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0x80 + 26)),
                                _mm256_add_epi8(folded, _mm256_set1_epi8(static_cast<char>(0x80 - 'a'))));
        __m256i copied = b;
        if constexpr (Rules::lowercase_unknown) {
            // The letters moved up a byte, across the two lanes, the last step's last byte entering below.
            const __m256i follows_letter
                = _mm256_alignr_epi8(found, _mm256_permute2x128_si256(last_letters, found, 0x21), 15);
            copied = _mm256_or_si256(b,
                                     _mm256_and_si256(_mm256_and_si256(found, follows_letter),
                                                      _mm256_set1_epi8(static_cast<char>(case_bit))));
            last_letters = found;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), copied);
        const __m256i words = Rules::high_bytes_in_words ? _mm256_or_si256(found, b) : found;
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(words));
    }
};

using avx2_blocks = step_blocks<avx2_step, 2>;

// Sixty-four bytes in an AVX-512 register, on the CPUs that have AVX-512BW: the comparison gives the word bits
// themselves, one a byte, and the case is set under them.
struct avx512_step {
    static constexpr std::size_t width = 64;
    using letters = std::uint64_t;

    static void clear(letters& none) { none = 0; }

    template <class Rules>
    [[gnu::target("avx512f,avx512bw")]] static std::uint64_t copy(const unsigned char* in, char* out,
                                                                  letters& last_letters)
    {
        const __m512i b = _mm512_loadu_si512(in);
        const __m512i folded = _mm512_or_si512(b, _mm512_set1_epi8(static_cast<char>(case_bit)));
        const std::uint64_t found
            = _mm512_cmplt_epu8_mask(_mm512_sub_epi8(folded, _mm512_set1_epi8('a')), _mm512_set1_epi8(26));
        __m512i copied = b;
        if constexpr (Rules::lowercase_unknown) {
            const std::uint64_t follows_letter = (found << 1) | (last_letters >> 63);
            copied = _mm512_mask_blend_epi8(found & follows_letter, b, folded);
            last_letters = found;
        }
        _mm512_storeu_si512(out, copied);
        return Rules::high_bytes_in_words ? found | _mm512_movepi8_mask(b) : found;
    }
};

// Its gaps are copied in AVX2 steps: in 64-byte ones dense text went a tenth slower.
using avx512_blocks = step_blocks<avx512_step, 1, avx2_step>;

#endif

#if defined(__wasm_simd128__)

// Sixteen bytes in a WebAssembly SIMD register, in an engine compiled with -msimd128.
struct simd128_step {
    static constexpr std::size_t width = 16;
    using letters = v128_t;

    static void clear(letters& none) { none = wasm_i8x16_splat(0); }

    template <class Rules>
    static std::uint64_t copy(const unsigned char* in, char* out, letters& last_letters)
    {
        const v128_t b = wasm_v128_load(in);
        // WebAssembly compares bytes unsigned: the scalar is_letter() test, sixteen at a time.
        const v128_t folded = wasm_v128_or(b, wasm_i8x16_splat(static_cast<std::int8_t>(case_bit)));
        const v128_t found = wasm_u8x16_lt(wasm_i8x16_sub(folded, wasm_i8x16_splat('a')), wasm_i8x16_splat(26));
        v128_t copied = b;
        if constexpr (Rules::lowercase_unknown) {
            // The letters moved up a byte, the last step's last byte entering below.
            const v128_t follows_letter = wasm_i8x16_shuffle(last_letters, found, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                                             24, 25, 26, 27, 28, 29, 30);
            copied = wasm_v128_or(b,
                                  wasm_v128_and(wasm_v128_and(found, follows_letter),
                                                wasm_i8x16_splat(static_cast<std::int8_t>(case_bit))));
            last_letters = found;
        }
        wasm_v128_store(out, copied);
        const v128_t words = Rules::high_bytes_in_words ? wasm_v128_or(found, b) : found;
        return static_cast<std::uint32_t>(wasm_i8x16_bitmask(words));
    }
};

// Four registers a block, as wide as the widest kernel's: measured, it beats one or two by a fifth.
using simd128_blocks = step_blocks<simd128_step, 4>;

#endif

// The most bytes any kernel copies in one block.
inline constexpr std::size_t widest_block = std::max({
    portable_blocks::width,
#if defined(__x86_64__)
        sse2_blocks::width, avx2_blocks::width, avx512_blocks::width,
#endif
#if defined(__wasm_simd128__)
        simd128_blocks::width,
#endif
});

}  // namespace velkor::engine
