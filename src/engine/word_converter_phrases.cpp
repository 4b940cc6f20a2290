// The word converter under the pipeline rules: a vocabulary's keys, phrases included, over a text in pieces.
// The blocks translate what they can; the rest of a piece is translated here a word at a time, and the text
// from a word start whose key may go on in the next piece is held back until that piece, or the end, decides.

#include "rules.hpp"
#include "vocabulary_writer.hpp"
#include "word_converter.hpp"

#include <algorithm>
#include <cstring>

namespace velkor::engine {

namespace {

using byte = unsigned char;

bool word_byte(byte b)
{
    return is_word_byte<pipeline_rules>(b);
}

char* copy_bytes(const byte* from, const byte* to, char* out)
{
    const auto size = static_cast<std::size_t>(to - from);
    std::memcpy(out, from, size);
    return out + size;
}

}  // namespace

char* word_converter::feed_phrases(std::string_view input, char* out)
{
    const auto* p = reinterpret_cast<const byte*>(input.data());
    const auto* const end = p + input.size();
    if (pending_size_ > 0) {
        out = feed_held_phrase(p, end, out);
        if (pending_size_ > 0)
            return out;
    }
    if (streaming_) {
        const progress streamed = stream_long_word(p, end, out);
        p = streamed.in;
        out = streamed.out;
    }
    for (;;) {
        const block_progress fast = translate_phrase_blocks_(p, end, out, *phrases_);
        // An open word is translated again below, with the rest.
        p = fast.open_word != nullptr ? fast.open_word : fast.in;
        out = fast.out - (fast.in - p);
        if (!fast.after_phrase)
            break;
    }
    const progress tail = translate_tail(p, end, out, false);
    hold_phrase(tail.in, end);
    return tail.out;
}

// The held text goes on with the piece at `p`: both are translated together, as far as is needed to come out
// of the held text, or to the piece's end, which then holds the rest again. `p` is left where the piece goes
// on, past the bytes translated here.
char* word_converter::feed_held_phrase(const byte*& p, const byte* end, char* out)
{
    // A decision reads at most a key and a byte past a word's start, and every held word starts in the first
    // longest_key bytes.
    byte joined[2 * vocabulary::longest_key + 2];
    const std::size_t held = pending_size_;
    const std::size_t taken = std::min(static_cast<std::size_t>(end - p), sizeof joined - held);
    std::memcpy(joined, pending_, held);
    std::memcpy(joined + held, p, taken);
    pending_size_ = 0;
    const progress tail = translate_tail(joined, joined + held + taken, out, false);
    if (tail.in != joined + held + taken && p + taken == end) {
        hold_phrase(tail.in, joined + held + taken);
        return tail.out;
    }
    // The joined bytes end inside the piece: its bytes after them are still to come, from where the
    // translation stopped, which is past the held ones.
    p += (tail.in - joined) - static_cast<std::ptrdiff_t>(held);
    return tail.out;
}

// Translates [p, end) a word at a time, and stops at the start of a word whose translation depends on the text
// after `end`, unless the text ends there; a word too long for any key that runs to `end` is written, and the
// next piece goes on with it.
word_converter::progress word_converter::translate_tail(const byte* p, const byte* end, char* out, bool text_ends)
{
    const vocabulary_index& index = *phrases_;
    while (p != end) {
        if (!word_byte(*p)) {
            *out++ = static_cast<char>(*p++);
            continue;
        }
        const byte* const word_end = std::find_if_not(p, end, word_byte);
        const auto length = static_cast<std::size_t>(word_end - p);
        if (word_end == end && !text_ends) {
            if (length <= index.longest_key())
                return {p, out};
            streaming_ = true;
            return {end, copy_bytes(p, end, out)};
        }
        // A lookup reads a whole compare's width.
        byte letters[vocabulary_index::max_key_letters] = {};
        std::memcpy(letters, p, std::min(length, vocabulary_index::max_key_letters));
        const vocabulary_index::entry* const found = index.find(letters, length);
        if (found != nullptr && !found->in_group()) {
            out = write_translation<pipeline_rules>(letters, length, *found, out);
            p = word_end;
            continue;
        }
        const vocabulary_index::match m
            = found != nullptr ? index.longest_match(*found, p, end, text_ends) : vocabulary_index::match{};
        if (m.undecided)
            return {p, out};
        if (m.found) {
            out = write_match(index, p, m, out);
            p += m.length;
            continue;
        }
        out = copy_bytes(p, word_end, out);
        p = word_end;
    }
    return {end, out};
}

// The bytes of the word too long for any key that the last piece ended inside.
word_converter::progress word_converter::stream_long_word(const byte* p, const byte* end, char* out)
{
    const byte* const word_end = std::find_if_not(p, end, word_byte);
    streaming_ = word_end == end;
    return {word_end, copy_bytes(p, word_end, out)};
}

void word_converter::hold_phrase(const byte* from, const byte* end)
{
    pending_size_ = static_cast<std::size_t>(end - from);
    std::memmove(pending_, from, pending_size_);
}

}  // namespace velkor::engine
