#include "translate/word_converter.hpp"

#include "translate/ascii.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

namespace velkor {

namespace {

using byte = unsigned char;
using block = keyword_index::block;
constexpr std::size_t block_size = keyword_index::block_size;
constexpr std::size_t blocks_per_span = 8;
constexpr std::size_t span_size = blocks_per_span * block_size;  // one bit per byte in 64 bits

// Lowercases a letter: letters differ from their lower case in bit 0x20 alone.
inline char lowered(byte letter_byte)
{
    return static_cast<char>(letter_byte | 0x20);
}

// Writes a word's letters as an untranslated word comes out: the first as it was, the rest lowercased.
char* copy_as_untranslated(const byte* from, const byte* to, char* out)
{
    *out++ = static_cast<char>(*from++);
    while (from != to)
        *out++ = lowered(*from++);
    return out;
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

word_converter::word_converter(direction from) : index_(index_for(from))
{}

std::size_t word_converter::output_bound(std::size_t input_size) const
{
    // Every byte grows at most by the index's growth and a held word adds its letters; beyond that, a span is
    // stored whole past the end, and a lookup reads a whole key's width from the start of a word.
    return index_.growth() * (input_size + index_.longest_key()) + span_size + keyword_index::max_key_letters;
}

char* word_converter::feed(std::string_view input, char* out)
{
    const auto* p = reinterpret_cast<const byte*>(input.data());
    const auto* const end = p + input.size();
    if (streaming_ || held_length_ > 0)
        p = continue_word(p, end, out);

    // The open word, if any: its letters so far are written, and end just before `out`.
    const byte* word = nullptr;
    p = translate_spans(p, end, word, out);
    for (; p != end; ++p) {
        if (is_letter(*p)) {
            if (word == nullptr)
                word = p;
            *out++ = word == p ? static_cast<char>(*p) : lowered(*p);
            continue;
        }
        if (word != nullptr) {
            out = end_word(out - (p - word), static_cast<std::size_t>(p - word));
            word = nullptr;
        }
        *out++ = static_cast<char>(*p);
    }
    if (word != nullptr)
        out = hold_word(word, static_cast<std::size_t>(end - word), out - (end - word), out);
    return out;
}

// The fast path, 64 bytes at a time. Each span is copied out at once, eight bytes to a store, with every letter
// lowercased but a word's first: that is what a word the vocabulary lacks becomes, and most words are not in
// it. One bit per byte then shows where words start and end, so that going from word to word costs a count
// of zero bits rather than a branch per byte, and only a word the index finds is written again. When its
// translation differs in length, the span is taken up again right after the word.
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
            const block block_letters = letter_bits(b);
            const block follows_letter = (block_letters << 8) | letter_after_previous;
            store(out + k * block_size, b | ((block_letters & follows_letter) >> 2));  // bit 7 to 0x20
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
            char* const word_end = write_translation(word_out, found);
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
    return held_length_ > 0 ? flush_held(out) : out;
}

void word_converter::feed(std::string_view input, std::string& output)
{
    const std::size_t used = output.size();
    output.resize(used + output_bound(input.size()));
    output.resize(static_cast<std::size_t>(feed(input, output.data() + used) - output.data()));
}

void word_converter::finish(std::string& output)
{
    const std::size_t used = output.size();
    output.resize(used + output_bound(0));
    output.resize(static_cast<std::size_t>(finish(output.data() + used) - output.data()));
}

// The letters at the start of a piece that go on with the word left open by the last one.
const word_converter::byte* word_converter::continue_word(const byte* p, const byte* end, char*& out)
{
    const byte* run = p;
    while (p != end && is_letter(*p))
        ++p;
    const auto run_length = static_cast<std::size_t>(p - run);
    if (!streaming_ && held_length_ + run_length <= index_.longest_key()) {
        std::memcpy(held_ + held_length_, run, run_length);
        held_length_ += run_length;
        if (p != end)
            out = flush_held(out);
        return p;
    }
    if (!streaming_) {
        // The word has outgrown every key: it is written as it streams.
        const auto* const held = reinterpret_cast<const byte*>(held_);
        out = copy_as_untranslated(held, held + held_length_, out);
        held_length_ = 0;
    }
    while (run != p)
        *out++ = lowered(*run++);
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

char* word_converter::flush_held(char* out)
{
    const auto* const held = reinterpret_cast<const byte*>(held_);
    copy_as_untranslated(held, held + held_length_, out);
    out = end_word(out, held_length_);
    held_length_ = 0;
    return out;
}

// The `length` letters at `word_out`, written as an untranslated word, become their translation if the
// vocabulary has one. Returns the end of the word's text.
char* word_converter::end_word(char* word_out, std::size_t length) const
{
    const std::string_view found = index_.find(word_out, length);
    return found.empty() ? word_out + length : write_translation(word_out, found);
}

// Writes `found` over the word at `word_out`, whose first letter, as it was read, gives the case.
char* word_converter::write_translation(char* word_out, std::string_view found)
{
    const bool capital = is_upper(static_cast<byte>(*word_out));
    std::memcpy(word_out, found.data(), found.size());
    if (capital)
        *word_out = to_upper(*word_out);
    return word_out + found.size();
}

}  // namespace velkor
