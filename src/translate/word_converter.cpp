#include "translate/word_converter.hpp"

#include "translate/ascii.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace velkor {

namespace {

using byte = unsigned char;
using block = keyword_index::block;
constexpr std::size_t block_size = keyword_index::block_size;
constexpr std::size_t blocks_per_span = 8;
constexpr std::size_t span_size = blocks_per_span * block_size;  // one bit per byte in 64 bits

// The two rule sets of velkor.h, as the converter's code is instantiated for each. Under the classic rules a
// word is letters alone and an unknown word comes out lowercased but for its first letter. Under the pipeline
// rules bytes above 0x7F belong to words too (no key holds one, so such a word is never found), an unknown word
// passes as it is, and a word in capitals gives its replacement in capitals.
struct classic_rules {
    static constexpr bool high_bytes_in_words = false;
    static constexpr bool lowercase_unknown = true;
    static constexpr bool keep_capitals = false;
};

struct pipeline_rules {
    static constexpr bool high_bytes_in_words = true;
    static constexpr bool lowercase_unknown = false;
    static constexpr bool keep_capitals = true;
};

template <class Rules>
constexpr bool is_word_byte(byte b)
{
    return is_letter(b) || (Rules::high_bytes_in_words && b >= 0x80);
}

// A letter after a word's first, as an untranslated word comes out: letters differ from their lower case in
// bit 0x20 alone.
template <class Rules>
inline char untranslated(byte letter_byte)
{
    return static_cast<char>(Rules::lowercase_unknown ? letter_byte | 0x20 : letter_byte);
}

// Writes a word's letters as an untranslated word comes out: the first as it was, the rest as the rules say.
template <class Rules>
char* copy_as_untranslated(const byte* from, const byte* to, char* out)
{
    *out++ = static_cast<char>(*from++);
    while (from != to)
        *out++ = untranslated<Rules>(*from++);
    return out;
}

// Writes `found` over the word of `length` letters at `word_out`, whose letters as they were read give the
// case. Returns the end of the translation.
template <class Rules>
char* write_translation(char* word_out, std::size_t length, std::string_view found)
{
    const bool capital = is_upper(static_cast<byte>(*word_out));
    const bool capitals = Rules::keep_capitals && capital && length >= 2
        && std::all_of(word_out + 1, word_out + length, [](char c) { return is_upper(static_cast<byte>(c)); });
    std::memcpy(word_out, found.data(), found.size());
    if (capitals)
        std::transform(word_out, word_out + found.size(), word_out, to_upper);
    else if (capital)
        *word_out = to_upper(*word_out);
    return word_out + found.size();
}

constexpr block each_byte(byte b)
{
    return 0x0101010101010101u * b;
}

inline block load(const byte* p)
{
    block b;
    std::memcpy(&b, p, sizeof b);
    return b;
}

inline void store(char* out, block b)
{
    std::memcpy(out, &b, sizeof b);
}

// Bit 7 of each byte of the result is set where that byte of `b` is a letter.
inline block letter_bits(block b)
{
    const block folded = b | each_byte(0x20);     // upper case onto lower case
    const block low7 = folded & each_byte(0x7F);  // so that no sum below carries into the next byte
    const block from_a = low7 + each_byte(0x80 - 'a');
    const block past_z = low7 + each_byte(0x80 - 'z' - 1);
    return from_a & ~past_z & ~folded & each_byte(0x80);
}

// Bit 7 of each byte of the result is set where that byte of `b` belongs to a word.
template <class Rules>
inline block word_bits(block b)
{
    return Rules::high_bytes_in_words ? letter_bits(b) | (b & each_byte(0x80)) : letter_bits(b);
}

// The blocks of a word of `length` letters, at most the longest key, read from the input. A last, partial
// block is read as the eight bytes that end the word, shifted down, when `tail_from_end` says that those are
// input; otherwise as the eight that start it, which the caller knows to be input.
inline keyword_index::key_blocks blocks_of(const byte* word, std::size_t length, bool tail_from_end)
{
    keyword_index::key_blocks blocks{};
    for (std::size_t at = 0, k = 0; at < length; at += block_size, ++k) {
        const std::size_t left = length - at;
        const block b = left >= block_size || !tail_from_end
            ? load(word + at)
            : load(word + length - block_size) >> (8 * (block_size - left));
        blocks[k] = (b | keyword_index::lower_case_bits) & keyword_index::low_bytes_mask(left);
    }
    return blocks;
}

// Bit 7 of each byte, gathered into the low eight bits: bit k from byte k.
inline std::uint64_t gather_bit7(block bits)
{
    return ((bits >> 7) * 0x0102040810204080u) >> 56;
}

}  // namespace

word_converter::word_converter(direction from, velkor::rules rules) : index_(index_for(from)), rules_(rules)
{}

std::size_t word_converter::output_bound(std::size_t input_size) const
{
    // Every byte grows at most by the index's growth and a held word adds its letters; beyond that, a span is
    // stored whole past the end, and a lookup reads a whole key's width from the start of a word.
    const std::size_t fixed = span_size + keyword_index::max_key_letters;
    const std::size_t most = (std::numeric_limits<std::size_t>::max() - fixed) / index_.growth() - index_.longest_key();
    if (input_size > most)
        return std::numeric_limits<std::size_t>::max();
    return index_.growth() * (input_size + index_.longest_key()) + fixed;
}

char* word_converter::feed(std::string_view input, char* out)
{
    return rules_ == velkor::rules::classic ? feed_by<classic_rules>(input, out) : feed_by<pipeline_rules>(input, out);
}

template <class Rules>
char* word_converter::feed_by(std::string_view input, char* out)
{
    const auto* p = reinterpret_cast<const byte*>(input.data());
    const auto* const end = p + input.size();
    if (streaming_ || held_length_ > 0)
        p = continue_word<Rules>(p, end, out);

    // The open word, if any: its letters so far are written, and end just before `out`.
    const byte* word = nullptr;
    p = translate_spans<Rules>(p, end, word, out);
    for (; p != end; ++p) {
        if (is_word_byte<Rules>(*p)) {
            if (word == nullptr)
                word = p;
            *out++ = word == p ? static_cast<char>(*p) : untranslated<Rules>(*p);
            continue;
        }
        if (word != nullptr) {
            out = end_word<Rules>(out - (p - word), static_cast<std::size_t>(p - word));
            word = nullptr;
        }
        *out++ = static_cast<char>(*p);
    }
    if (word != nullptr)
        out = hold_word(word, static_cast<std::size_t>(end - word), out - (end - word), out);
    return out;
}

// The fast path, 64 bytes at a time. Each span is copied out at once, eight bytes to a store, as a word the
// vocabulary lacks comes out (under the classic rules every letter lowercased but a word's first), and most
// words are not in it. One bit per byte then shows where words start and end, so that going from word to word costs a
// count of zero bits rather than a branch per byte, and only a word the index finds is written again. When its
// translation differs in length, the span is taken up again right after the word.
template <class Rules>
const word_converter::byte* word_converter::translate_spans(const byte* p, const byte* end, const byte*& open_word,
                                                            char*& output) const
{
    // Locals, not the references: a store through a char pointer could alias them, and they would be reloaded
    // after every one.
    const byte* word = open_word;
    char* out = output;
    const keyword_index& index = index_;
    const std::size_t longest_key = index.longest_key();
    while (static_cast<std::size_t>(end - p) >= span_size) {
        std::uint64_t letters = 0;
        block letter_after_previous = word != nullptr ? 0x80 : 0;
        for (std::size_t k = 0; k < blocks_per_span; ++k) {
            const block b = load(p + k * block_size);
            const block block_letters = word_bits<Rules>(b);
            const block follows_letter = (block_letters << 8) | letter_after_previous;
            if constexpr (Rules::lowercase_unknown)
                store(out + k * block_size, b | ((block_letters & follows_letter) >> 2));  // bit 7 to 0x20
            else
                store(out + k * block_size, b);
            letter_after_previous = (block_letters >> 63) << 7;
            letters |= gather_bit7(block_letters) << (k * block_size);
        }
        const std::uint64_t follows_letter = (letters << 1) | (word != nullptr ? 1 : 0);
        std::uint64_t starts = letters & ~follows_letter;
        std::uint64_t word_ends = ~letters & follows_letter;

        const byte* next = p + span_size;
        char* next_out = out + span_size;
        for (; word_ends != 0; word_ends &= word_ends - 1) {
            if (word == nullptr) {
                word = p + std::countr_zero(starts);
                starts &= starts - 1;
            }
            const auto at = static_cast<std::size_t>(std::countr_zero(word_ends));
            const auto length = static_cast<std::size_t>(p + at - word);
            const std::string_view found = length > longest_key
                ? std::string_view()
                : index.find(blocks_of(word, length, at >= block_size), length);
            char* const word_out = out + at - length;
            word = nullptr;
            if (found.empty())
                continue;
            char* const word_end = write_translation<Rules>(word_out, length, found);
            if (found.size() != length) {
                next = p + at;
                next_out = word_end;
                break;
            }
        }
        if (next == p + span_size && starts != 0)
            word = p + std::countr_zero(starts);
        p = next;
        out = next_out;
    }
    open_word = word;
    output = out;
    return p;
}

char* word_converter::finish(char* out)
{
    streaming_ = false;
    if (held_length_ == 0)
        return out;
    return rules_ == velkor::rules::classic ? flush_held<classic_rules>(out) : flush_held<pipeline_rules>(out);
}

// The letters at the start of a piece that go on with the word left open by the last one.
template <class Rules>
const word_converter::byte* word_converter::continue_word(const byte* p, const byte* end, char*& out)
{
    const byte* run = p;
    while (p != end && is_word_byte<Rules>(*p))
        ++p;
    const auto run_length = static_cast<std::size_t>(p - run);
    if (!streaming_ && held_length_ + run_length <= index_.longest_key()) {
        std::memcpy(held_ + held_length_, run, run_length);
        held_length_ += run_length;
        if (p != end)
            out = flush_held<Rules>(out);
        return p;
    }
    if (!streaming_) {
        // The word has outgrown every key: it is written as it streams.
        const auto* const held = reinterpret_cast<const byte*>(held_);
        out = copy_as_untranslated<Rules>(held, held + held_length_, out);
        held_length_ = 0;
    }
    while (run != p)
        *out++ = untranslated<Rules>(*run++);
    streaming_ = p == end;
    return p;
}

// A word that runs to the end of the piece, `length` letters written at `word_out`, may go on in the next.
char* word_converter::hold_word(const byte* word, std::size_t length, char* word_out, char* out)
{
    if (length > index_.longest_key()) {
        streaming_ = true;
        return out;
    }
    std::memcpy(held_, word, length);
    held_length_ = length;
    return word_out;
}

template <class Rules>
char* word_converter::flush_held(char* out)
{
    const auto* const held = reinterpret_cast<const byte*>(held_);
    copy_as_untranslated<Rules>(held, held + held_length_, out);
    out = end_word<Rules>(out, held_length_);
    held_length_ = 0;
    return out;
}

// The `length` letters at `word_out`, written as an untranslated word, become their translation if the
// vocabulary has one. Returns the end of the word's text.
template <class Rules>
char* word_converter::end_word(char* word_out, std::size_t length) const
{
    const std::string_view found = index_.find(word_out, length);
    return found.empty() ? word_out + length : write_translation<Rules>(word_out, length, found);
}

}  // namespace velkor
