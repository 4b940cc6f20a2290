#pragma once

#include "byte_blocks.hpp"
#include "kernel_choice.hpp"
#include "keyword_index.hpp"
#include "modes.hpp"
#include "text_cut.hpp"
#include "vocabulary.hpp"
#include "vocabulary_index.hpp"
#include "word_kernel.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

namespace velkor::engine {

// Translates a stream of bytes that arrives in pieces, under one of the two rule sets of velkor.h. A word is
// looked up in lower case; what is written for it takes its case as the rules say, and every other byte passes
// as it is. A word cut by the end of a piece is held until the next, and under the pipeline rules so is the
// text of a phrase that may go on there, so the result never depends on where the pieces end. The classic
// rules look words up in the built-in table's keyword_index; the pipeline rules in a vocabulary's index, the
// built-in table's or one of the caller's, phrases included. The text is read in blocks by `blocks`, or by
// the portable kernel if this CPU cannot run it. Making the built-in table's vocabulary on first use, or a
// vocabulary's first index, needs memory: without it the converter is not ready, and must not be used.
class word_converter {
public:
    word_converter(direction from, engine::rules rules, kernel blocks = chosen_kernel());

    // Under the pipeline rules, over `words`, which the converter holds.
    word_converter(vocabulary_hold words, direction from, kernel blocks = chosen_kernel());

    // Whether the converter has what it translates with.
    bool ready() const { return rules_ == engine::rules::classic || phrases_ != nullptr; }

    // The most bytes a feed() or finish() call writes past the end of the output it returns: a block of the
    // widest kernel copied at the end, and a translation's whole value array.
    static constexpr std::size_t write_ahead = widest_block + keyword_index::longest_value;
    static_assert(keyword_index::longest_value == vocabulary::value_block);

    // The room one feed() or finish() call may need in its output buffer for `input_size` bytes of input; the
    // largest size_t when that is more than a size_t holds.
    std::size_t output_bound(std::size_t input_size) const;

    // Writes to `out` the translation of `input`, except for a word still open at its end, and returns the
    // end of what it wrote. `out` must have room for output_bound(input.size()) bytes.
    char* feed(std::string_view input, char* out) { return (this->*feed_)(input, out); }

    // The input has ended: writes the translation of the word still open, if any.
    char* finish(char* out);

    // The text goes on with a word too long for any translation, whose bytes so far were translated elsewhere.
    // False, changing nothing, when a word is open here already.
    bool go_on_inside_long_word();

    // Where a text may be cut for this converter's rules and keys, from the `size` bytes after the wanted
    // place, cut_window() of them or all up to the text's end; none when they hold no such place.
    std::optional<text_cut> cut(const unsigned char* text, std::size_t size) const;
    std::size_t cut_window() const;

private:
    // Under the classic rules without a vocabulary, under the pipeline rules with one.
    word_converter(vocabulary_hold words, direction from, engine::rules rules, kernel blocks);

    using byte = unsigned char;
    template <class Index>
    using block_translator = block_progress (*)(const byte* p, const byte* end, char* out, const Index& index);
    struct progress {
        const byte* in;
        char* out;
    };

    // The classic rules, a word at a time.
    template <class Rules>
    char* feed_by(std::string_view input, char* out);
    template <class Rules>
    progress continue_word(const byte* p, const byte* end, char* out);
    template <class Rules>
    char* flush_held(char* out);
    template <class Rules>
    char* end_word(char* word_out, std::size_t length) const;
    char* hold_word(const byte* word, std::size_t length, char* out);

    // The pipeline rules, phrases included (word_converter_phrases.cpp).
    char* feed_phrases(std::string_view input, char* out);
    char* feed_held_phrase(const byte*& p, const byte* end, char* out);
    progress translate_tail(const byte* p, const byte* end, char* out, bool text_ends);
    progress stream_long_word(const byte* p, const byte* end, char* out);
    void hold_phrase(const byte* from, const byte* end);

    const keyword_index& index_;
    engine::rules rules_;
    // The pipeline rules' vocabulary and the index of its direction.
    vocabulary_hold words_;
    const vocabulary_index* phrases_ = nullptr;
    // All chosen once, for the rules and the kernel.
    char* (word_converter::*feed_)(std::string_view input, char* out);
    block_translator<keyword_index> translate_blocks_ = nullptr;
    block_translator<vocabulary_index> translate_phrase_blocks_ = nullptr;
    // A word cut by the end of the last piece and short enough to be translated, as it was read.
    char held_[keyword_index::max_key_letters] = {};
    std::size_t held_length_ = 0;
    // Under the pipeline rules, the text from a word start that the end of the last piece left undecided.
    byte pending_[vocabulary::longest_key] = {};
    std::size_t pending_size_ = 0;
    // The open word is too long for any translation, and its bytes so far are written already.
    bool streaming_ = false;
};

}  // namespace velkor::engine
