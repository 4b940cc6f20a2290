#pragma once

#include "ascii.hpp"

namespace velkor::engine {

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
constexpr bool is_word_byte(unsigned char b)
{
    return is_letter(b) || (Rules::high_bytes_in_words && b >= 0x80);
}

// A byte of a word as an untranslated word comes out, its first letter apart.
template <class Rules>
constexpr char untranslated(unsigned char b)
{
    return static_cast<char>(Rules::lowercase_unknown && is_letter(b) ? b | case_bit : b);
}

}  // namespace velkor::engine
