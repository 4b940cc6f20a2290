#pragma once

#include "translate/direction.hpp"
#include "translate/keyword_index.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace velkor {

// Translates a stream of bytes that arrives in pieces. A word is a run of letters; it is looked up in lower
// case, and its first letter's case carries over to what is written for it; a word the vocabulary lacks comes
// out lowercased but for its first letter. Every other byte passes as it is. A word cut by the end of a piece
// is held until the next, so the result never depends on where the pieces end.
class word_converter {
public:
    explicit word_converter(direction from);

    // The room one feed() or finish() call may need in its output buffer for `input_size` bytes of input.
    std::size_t output_bound(std::size_t input_size) const;

    // Writes to `out` the translation of `input`, except for a word still open at its end, and returns the
    // end of what it wrote. `out` must have room for output_bound(input.size()) bytes.
    char* feed(std::string_view input, char* out);

    // The input has ended: writes the translation of the word still open, if any.
    char* finish(char* out);

    // The same, appending to a string.
    void feed(std::string_view input, std::string& output);
    void finish(std::string& output);

private:
    using byte = unsigned char;

    const byte* translate_spans(const byte* p, const byte* end, const byte*& word, char*& out) const;
    const byte* continue_word(const byte* p, const byte* end, char*& out);
    char* hold_word(const byte* word, std::size_t length, char* word_out, char* out);
    char* flush_held(char* out);
    char* end_word(char* word_out, std::size_t length) const;
    static char* write_translation(char* word_out, std::string_view found);

    const keyword_index& index_;
    // A word cut by the end of the last piece and short enough to be translated, as it was read.
    char held_[keyword_index::max_key_letters] = {};
    std::size_t held_length_ = 0;
    // The open word is too long for any translation, and its letters so far are written already.
    bool streaming_ = false;
};

}  // namespace velkor
