#pragma once

#include "translate/keyword_index.hpp"

#include <velkor/velkor.hpp>

#include <cstddef>
#include <string_view>

namespace velkor {

// Translates a stream of bytes that arrives in pieces, under one of the two rule sets of velkor.h. A word is
// looked up in lower case; what is written for it takes its case as the rules say, and every other byte passes
// as it is. A word cut by the end of a piece is held until the next, so the result never depends on where the
// pieces end.
class word_converter {
public:
    word_converter(direction from, velkor::rules rules);

    // The room one feed() or finish() call may need in its output buffer for `input_size` bytes of input; the
    // largest size_t when that is more than a size_t holds.
    std::size_t output_bound(std::size_t input_size) const;

    // Writes to `out` the translation of `input`, except for a word still open at its end, and returns the
    // end of what it wrote. `out` must have room for output_bound(input.size()) bytes.
    char* feed(std::string_view input, char* out);

    // The input has ended: writes the translation of the word still open, if any.
    char* finish(char* out);

private:
    using byte = unsigned char;

    template <class Rules>
    char* feed_by(std::string_view input, char* out);
    template <class Rules>
    const byte* translate_spans(const byte* p, const byte* end, const byte*& word, char*& out) const;
    template <class Rules>
    const byte* continue_word(const byte* p, const byte* end, char*& out);
    template <class Rules>
    char* flush_held(char* out);
    template <class Rules>
    char* end_word(char* word_out, std::size_t length) const;
    char* hold_word(const byte* word, std::size_t length, char* word_out, char* out);

    const keyword_index& index_;
    velkor::rules rules_;
    // A word cut by the end of the last piece and short enough to be translated, as it was read.
    char held_[keyword_index::max_key_letters] = {};
    std::size_t held_length_ = 0;
    // The open word is too long for any translation, and its letters so far are written already.
    bool streaming_ = false;
};

}  // namespace velkor
