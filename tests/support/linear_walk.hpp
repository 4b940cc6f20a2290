#pragma once

#include "engine/keywords.hpp"

#include <velkor/velkor.hpp>

#include <string>
#include <string_view>

namespace velkor::test {

// The word with A-Z lowered, as the vocabulary is written.
inline std::string lowercase(std::string_view word)
{
    std::string lower(word);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The vocabulary searched as plainly as it can be: from row 0 up, the first row whose column equals the
// lowercased word gives the other column. The converter's index must find exactly this.
inline std::string_view linear_walk(std::string_view lower_word, direction from)
{
    for (const engine::keyword_entry& row : engine::keywords) {
        const bool english = from == direction::english_to_velkor;
        if (lower_word == (english ? row.english : row.velkor))
            return english ? row.velkor : row.english;
    }
    return {};
}

}  // namespace velkor::test
