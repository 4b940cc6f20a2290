/*
 * Finds a translation by scanning the vocabulary from row 0, so the first match wins and an
 * unknown word costs a full pass.
 */
#include "translate/lookup.hpp"

#include "vocabulary/keywords.hpp"

namespace velkor {

std::string_view find_translation(std::string_view lower_word, direction from)
{
    const bool from_english = from == direction::english_to_velkor;
    for (const keyword_entry& row : keywords) {
        if (lower_word == (from_english ? row.english : row.velkor))
            return from_english ? row.velkor : row.english;
    }
    return {};
}

}  // namespace velkor
