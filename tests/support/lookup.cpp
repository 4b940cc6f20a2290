#include "support/lookup.hpp"

#include "translate/keyword_index.hpp"

#include <cstring>

namespace velkor {

std::string_view find_translation(std::string_view word, direction from)
{
    if (word.size() > keyword_index::max_key_letters)
        return {};
    unsigned char letters[keyword_index::max_key_letters] = {};
    std::memcpy(letters, word.data(), word.size());
    const keyword_index::entry* const found = index_for(from).find(letters, word.size());
    return found == nullptr ? std::string_view() : found->translation();
}

}  // namespace velkor
