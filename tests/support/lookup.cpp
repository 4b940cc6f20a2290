/*
 * Asks the converter's own index for the given direction about one word, handing it over in a
 * zero-filled buffer of fixed size.
 */
#include "support/lookup.hpp"

#include "api/modes.hpp"
#include "engine/keyword_index.hpp"

#include <cstring>

namespace velkor {

std::string_view find_translation(std::string_view word, direction from)
{
    // A longer word would overrun the buffer below.
    if (word.size() > engine::keyword_index::max_key_letters)
        return {};
    unsigned char letters[engine::keyword_index::max_key_letters] = {};
    std::memcpy(letters, word.data(), word.size());
    const engine::keyword_index::entry* const found
        = engine::index_for(api::engine_direction(static_cast<velkor_direction>(from))).find(letters, word.size());
    return found == nullptr ? std::string_view() : found->translation();
}

}  // namespace velkor
