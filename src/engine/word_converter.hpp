#pragma once

#include "byte_blocks.hpp"
#include "kernel_choice.hpp"
#include "keyword_index.hpp"
#include "modes.hpp"
#include "word_kernel.hpp"

#include <cstddef>
#include <string_view>

namespace velkor::engine {

// Translates a stream of bytes that arrives in pieces, under one of the two rule sets of velkor.h. A word is
// looked up in lower case; what is written for it takes its case as the rules say, and every other byte passes
// as it is. A word cut by the end of a piece is held until the next, so the result never depends on where the
// pieces end. The text is read in blocks by `blocks`, or by the portable kernel if this CPU cannot run it.
class word_converter {
public:
    word_converter(direction from, engine::rules rules, kernel blocks = chosen_kernel());

    // The most bytes a feed() or finish() call writes past the end of the output it returns: a block of the
    // widest kernel copied at the end, and a translation's whole value array.
    static constexpr std::size_t write_ahead = widest_block + sizeof(keyword_index::entry::value);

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

private:
    using byte = unsigned char;
    using block_translator = block_progress (*)(const byte* p, const byte* end, char* out, const keyword_index& index);
    struct progress {
        const byte* in;
        char* out;
    };

    template <class Rules>
    char* feed_by(std::string_view input, char* out);
    template <class Rules>
    progress continue_word(const byte* p, const byte* end, char* out);
    template <class Rules>
    char* flush_held(char* out);
    template <class Rules>
    char* end_word(char* word_out, std::size_t length) const;
    char* hold_word(const byte* word, std::size_t length, char* out);

    const keyword_index& index_;
    engine::rules rules_;
    // Both chosen once, for the rules and the kernel.
    char* (word_converter::*feed_)(std::string_view input, char* out);
    block_translator translate_blocks_;
    // A word cut by the end of the last piece and short enough to be translated, as it was read.
    char held_[keyword_index::max_key_letters] = {};
    std::size_t held_length_ = 0;
    // The open word is too long for any translation, and its letters so far are written already.
    bool streaming_ = false;
};

}  // namespace velkor::engine
