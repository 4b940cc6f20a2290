#include "support/lookup.hpp"

#include "translate/keyword_index.hpp"

namespace velkor {

std::string_view find_translation(std::string_view word, direction from)
{
    if (word.size() > keyword_index::max_key_letters)
        return {};
    char letters[keyword_index::max_key_letters] = {};
    std::memcpy(letters, word.data(), word.size());
    return index_for(from).find(letters, word.size());
}

}  // namespace velkor
