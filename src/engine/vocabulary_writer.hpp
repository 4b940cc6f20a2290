#pragma once

#include "ascii.hpp"
#include "rules.hpp"
#include "vocabulary.hpp"
#include "vocabulary_index.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace velkor::engine {

// How the translations of a vocabulary take the case of the text they replace, under the pipeline rules: a
// match of two ASCII letters or more with none in lower case gives the value's ASCII letters in capitals, a
// match that begins with a capital the value's first byte in capital (when it is an ASCII letter), and any
// other match the value as it is written.
enum class match_case { as_written, capital, capitals };

// The case of the `length` bytes at `match`, any bytes. Most matches are in lower case, which their first
// letter tells.
inline match_case case_of(const unsigned char* match, std::size_t length)
{
    const match_case unless_capitals
        = match[0] >= 'A' && match[0] <= 'Z' ? match_case::capital : match_case::as_written;
    std::size_t letters = 0;
    for (std::size_t k = 0; k < length; ++k) {
        if (match[k] >= 'a' && match[k] <= 'z')
            return unless_capitals;
        letters += is_letter(match[k]) ? 1 : 0;
    }
    return letters >= 2 ? match_case::capitals : unless_capitals;
}

// Writes `value` at `out` in `how`'s case and returns its end. A value of up to a block is moved as a whole
// block, and capitals are raised eight bytes at a time, so that up to vocabulary::value_block bytes past the
// value's end may be written.
inline char* write_value(std::string_view value, match_case how, char* out)
{
    if (value.size() <= vocabulary::value_block)
        std::memcpy(out, value.data(), vocabulary::value_block);
    else
        std::memcpy(out, value.data(), value.size());
    if (how == match_case::capitals) {
        for (std::size_t k = 0; k < value.size(); k += sizeof(std::uint64_t)) {
            std::uint64_t b = 0;
            std::memcpy(&b, out + k, sizeof b);
            b = to_upper(b);
            std::memcpy(out + k, &b, sizeof b);
        }
    } else if (how == match_case::capital) {
        *out = to_upper(*out);
    }
    return out + value.size();
}

// The fast path's translation: `found`'s value for the `length` ASCII letters at `letters`, which may be `out`
// itself and must have vocabulary_index::max_key_letters readable bytes. It writes the value and the rest of its
// entry, 16 bytes.
template <class Rules>
char* write_translation(const unsigned char* letters, std::size_t length, const vocabulary_index::entry& found,
                        char* out)
{
    static_assert(sizeof(vocabulary_index::entry) - offsetof(vocabulary_index::entry, value) == 16);
    constexpr std::size_t held = 2 * sizeof(std::uint64_t);
    // Most words have a small second letter, which one byte tells; a word of one letter is never in capitals.
    if ((letters[1] & case_bit) == 0 && length >= 2 && word_blocks::in_capitals(letters, length)) {
        // Eight bytes at a time, without a loop over letters.
        for (std::size_t k = 0; k < held; k += sizeof(std::uint64_t)) {
            std::uint64_t b = 0;
            std::memcpy(&b, found.value + k, sizeof b);
            b = to_upper(b);
            std::memcpy(out + k, &b, sizeof b);
        }
        return out + found.kind;
    }
    // Flipped by a mask rather than branched on: a word's first letter is a capital or not at random, and a
    // capital's case bit is clear.
    const auto first
        = static_cast<char>(static_cast<unsigned char>(found.value[0]) ^ (found.capital_flip & ~letters[0]));
    std::memcpy(out, found.value, held);
    *out = first;
    return out + found.kind;
}

// The translation of a key that longest_match() found at `word`, which may be `out` itself.
inline char* write_match(const vocabulary_index& index, const unsigned char* word, const vocabulary_index::match& m,
                         char* out)
{
    return write_value(index.value(m.row), case_of(word, m.length), out);
}

}  // namespace velkor::engine
