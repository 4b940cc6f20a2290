#pragma once

#include "translate/direction.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace velkor {

// Translates a stream of bytes that arrives in pieces. A word is a run of letters; it is looked up in lower
// case, and its first letter's case carries over to what is written for it. Every other byte passes as it
// is. A word cut by the end of a piece is held until the next, so the result never depends on where the
// pieces end.
class word_converter {
public:
    // A word longer than this is never translated: it comes out whole, like any word the vocabulary lacks.
    static constexpr std::size_t max_word_letters = 39;

    explicit word_converter(direction from) : from_(from) {}

    // Appends to `output` the translation of `input`, except for a word still open at its end.
    void feed(std::string_view input, std::string& output);

    // The input has ended: appends the translation of the word still open, if any.
    void finish(std::string& output);

private:
    void add_letter(char c, std::string& output);
    void flush_word(std::string& output);

    direction from_;
    char word_[max_word_letters] = {};
    std::size_t length_ = 0;
    // The open word has outgrown word_, and its letters so far are written already.
    bool overlong_ = false;
};

}  // namespace velkor
