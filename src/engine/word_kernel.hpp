#pragma once

#include "ascii.hpp"
#include "keyword_index.hpp"
#include "rules.hpp"
#include "vocabulary_index.hpp"
#include "vocabulary_writer.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velkor::engine {

// Writes at `out` the translation `found` of the `length` letters at `letters`, whose case it takes as the
// classic rules say; `letters` may be `out` itself. Writes up to keyword_index::longest_value bytes, and returns
// the translation's end.
template <class Rules>
char* write_translation(const unsigned char* letters, std::size_t /*length*/, const keyword_index::entry& found,
                        char* out)
{
    static_assert(!Rules::keep_capitals, "the built-in index serves the classic rules");
    // A value starts with a lower-case letter, which takes the case bit of the word's first letter: flipped
    // where that letter's is clear.
    const auto flip = static_cast<char>(~letters[0] & case_bit);
    if (found.holds_value()) {
        // The value and its size byte, past which the translation's end lies.
        std::memcpy(out, found.value, keyword_index::held_value + 1);
    } else [[unlikely]] {
        std::memcpy(out, found.value_bytes(), keyword_index::longest_value);
    }
    *out = static_cast<char>(*out ^ flip);
    return out + found.value_size;
}

// The way off the fast path, for an index whose entries may stand for phrases: a word whose entry holds a group
// of keys, the longest of which that matches is translated, if any. Kept out of line, so that the fast path
// keeps its registers; and taken only when the text after the word, which ends at `word_end`, lets a key of
// the group match, since the words that begin phrases are often common ones.
inline bool leaves_fast_path(const keyword_index::entry& /*found*/)
{
    return false;
}

inline bool leaves_fast_path(const vocabulary_index::entry& found)
{
    return found.in_group();
}

// Whether a key of the group of `found` may match at the word that ends at `word_end`. The lookup gives a
// group's entry only where one may, so this always holds there; the test stays because GCC lays the block loop
// out better with it, measured about 1.5% faster on prose and "go ".
inline bool may_match_at(const keyword_index::entry& /*found*/, const unsigned char* /*word_end*/)
{
    return false;
}

inline bool may_match_at(const vocabulary_index::entry& found, const unsigned char* word_end)
{
    return found.has_word_key() || found.phrase_may_match_at(word_end);
}

// Where a phrase's translation ends in the text and in the output; a null output when no key matched.
struct phrase_step {
    const unsigned char* in;
    char* out;
};

// Reads on from the word at `word` up to `end`, which the kernel leaves far enough that no match is undecided,
// and writes the translation of the key matched at `out`: a phrase only if the text after the word lets one.
[[gnu::noinline]] inline phrase_step translate_phrase(const vocabulary_index& index,
                                                      const vocabulary_index::entry& found, const unsigned char* word,
                                                      const unsigned char* end, char* out)
{
    // Found again here rather than passed, which would cost the fast path a register.
    const auto* const word_end = std::find_if_not(word, end, is_word_byte<pipeline_rules>);
    const bool word_keys_only = !found.phrase_may_match_at(word_end);
    const vocabulary_index::match key = index.longest_match(found, word, end, false, word_keys_only);
    if (!key.found)
        return {word, nullptr};
    return {word + key.length, write_match(index, word, key, out)};
}

inline phrase_step translate_phrase(const keyword_index& /*index*/, const keyword_index::entry& /*found*/,
                                    const unsigned char* word, const unsigned char* /*end*/, char* /*out*/)
{
    return {word, nullptr};
}

// Where translate_blocks left off: the next byte to read, where its translation goes, and the start of the
// word still open there, whose letters so far are written, or null; and whether it stopped after a phrase,
// with more text left for the blocks.
struct block_progress {
    const unsigned char* in;
    char* out;
    const unsigned char* open_word;
    bool after_phrase = false;
};

// The fast path: translates whole blocks of [p, end) to `out`, and stops where too little input is left to
// read a block and a key past it. No word may be open at `p`. `index` is the built-in table's keyword_index or
// a vocabulary_index, whose entries may stand for phrases too: those are matched off the fast path, and a
// phrase that runs past its first word ends the call there.
//
// Each block is copied out as an untranslated text comes out, and its word-byte bits show where words start
// and end, so that going from word to word costs a count of zero bits rather than a branch per byte. A word
// the index finds has its translation written over it; the text after it, which now goes elsewhere, is
// copied again from the input as far as the next translation or the block's end, usually in one step. The
// block's word bits stand: a translation costs a lookup and a few moves, and nothing starts again, however
// many words of a block are translated.
template <class Blocks, class Rules, class Index>
block_progress translate_blocks(const unsigned char* p, const unsigned char* end, char* out, const Index& index)
{
    constexpr std::size_t width = Blocks::width;
    const std::size_t lookahead = std::max(width, index.lookahead());
    decltype(auto) lookup = index.lookup();
    constexpr std::uint64_t block_bits = ~std::uint64_t{0} >> (64 - width);
    Blocks blocks;
    // Input byte `at` goes to out + (at - in): the anchor moves to each translated word's end.
    const unsigned char* in = p;
    // The start of the next word to end; it is open at the start of a block when `open`.
    const unsigned char* word = p;
    std::uint64_t open = 0;
    for (; static_cast<std::size_t>(end - p) >= width + lookahead; p += width) {
        const std::uint64_t bytes = blocks.template copy<Rules>(p, out + (p - in));
        // The block is in its place in the output but after a translation that ends in it, at `in` (which only
        // then is in the block): the text after a translation, which now goes elsewhere, is copied again at
        // once, a gap step of it, which is usually as far as the next word that is translated, and again from
        // `in` as far as `to` when that is further. How far it is copied is kept in no pointer of its own, which
        // would cost the loop over the block's words a register.
        const auto copy_gap_on = [&](const unsigned char* to) {
            blocks.start_gap();
            for (const unsigned char* at = in; at < to; at += Blocks::gap_width)
                blocks.template copy_gap<Rules>(at, out + (at - in));
        };
        const auto copy_gap_after = [&](const unsigned char* translated_end) {
            in = translated_end;
            blocks.start_gap();
            blocks.template copy_gap<Rules>(in, out);
        };
        const std::uint64_t follows_word_byte = (bytes << 1) | open;
        std::uint64_t starts = bytes & ~follows_word_byte;
        // Selected by masks rather than branched on, since whether a word crosses into the block is anyone's
        // guess: the open word stays, or the block's first start is taken.
        const unsigned char* const first_start = p + std::countr_zero(starts);
        word = first_start - ((first_start - word) & -static_cast<std::ptrdiff_t>(open));
        starts &= starts - (open ^ 1);
        for (std::uint64_t ends = ~bytes & follows_word_byte & block_bits; ends != 0; ends &= ends - 1) {
            const unsigned char* const word_end = p + std::countr_zero(ends);
            const auto length = static_cast<std::size_t>(word_end - word);
            const typename Index::entry* const found = lookup.find(word, length);
            if (found != nullptr) {
                // The text before the word is copied as it would be without a translation: the gap after the
                // last one, when that is in this block and the first step did not reach the word.
                if (static_cast<std::size_t>(word - in) > Blocks::gap_width && in >= p)
                    copy_gap_on(word);
                if (leaves_fast_path(*found)) [[unlikely]] {
                    if (may_match_at(*found, word_end)) {
                        const phrase_step step = translate_phrase(index, *found, word, end, out + (word - in));
                        if (step.out != nullptr) {
                            out = step.out;
                            // A phrase that runs past its first word may end too near the text's end for a
                            // gap step to be read after it, and ends the call anyway.
                            if (step.in != word_end)
                                return {step.in, out, nullptr, true};
                            copy_gap_after(word_end);
                        }
                    }
                } else {
                    out = write_translation<Rules>(word, length, *found, out + (word - in));
                    copy_gap_after(word_end);
                }
            }
            word = p + std::countr_zero(starts);
            starts &= starts - 1;
        }
        if (in >= p && static_cast<std::size_t>(p + width - in) > Blocks::gap_width)
            copy_gap_on(p + width);
        open = bytes >> (width - 1);
    }
    return {p, out + (p - in), open != 0 ? word : nullptr};
}

}  // namespace velkor::engine
