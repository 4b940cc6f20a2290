#include "text_cut.hpp"

#include "keywords.hpp"
#include "rules.hpp"
#include "vocabulary_index.hpp"

#include <algorithm>
#include <limits>
#include <string_view>

namespace velkor::engine {

namespace {

using byte = unsigned char;

bool word_byte(byte b)
{
    return is_word_byte<pipeline_rules>(b);
}

// Where the parse that meets a word start at `word` goes on: past the key it matches, or past the word;
// past everything when that depends on text not seen.
std::size_t reach_of(const vocabulary_index& index, const byte* word, const byte* end, bool text_ends)
{
    const byte* const word_end = std::find_if_not(word, end, word_byte);
    const auto length = static_cast<std::size_t>(word_end - word);
    byte letters[vocabulary_index::max_key_letters] = {};
    std::copy(word, word + std::min(length, vocabulary_index::max_key_letters), letters);
    const vocabulary_index::entry* const found = index.find(letters, length);
    if (found == nullptr || !found->in_group())
        return length;
    const vocabulary_index::match m = index.longest_match(*found, word, end, text_ends);
    if (m.undecided)
        return std::numeric_limits<std::size_t>::max();
    return m.found ? m.length : length;
}

constexpr bool can_match(std::string_view key)
{
    return !key.empty() && is_word_byte<pipeline_rules>(static_cast<byte>(key.front()))
        && is_word_byte<pipeline_rules>(static_cast<byte>(key.back()));
}

constexpr std::size_t longest_built_in_key = [] {
    std::size_t longest = 0;
    for (const keyword_entry& pair : keywords)
        for (const std::string_view key : {std::string_view(pair.english), std::string_view(pair.velkor)})
            if (can_match(key))
                longest = std::max(longest, key.size());
    return longest;
}();

}  // namespace

text_cut cut_classic(const unsigned char* text, std::size_t size)
{
    const std::size_t window = std::min(size, classic_cut_window);
    for (std::size_t k = 0; k < window; ++k)
        if (!is_word_byte<classic_rules>(text[k]))
            return {k, false};
    // Word bytes throughout: a full window holds a run longer than any key, cut past the window, whatever
    // follows; a short one runs to the text's end.
    return {window, window == classic_cut_window};
}

std::size_t phrase_cut_window(std::size_t longest_key)
{
    return 4 * (longest_key + 1);
}

std::optional<text_cut> cut_between_phrases(std::span<const vocabulary_index* const> indexes, const unsigned char* text,
                                            std::size_t size)
{
    std::size_t longest_key = 0;
    std::size_t longest_word = 0;
    for (const vocabulary_index* index : indexes) {
        longest_key = std::max(longest_key, index->longest_key());
        longest_word = std::max(longest_word, index->longest_word());
    }
    const std::size_t window = phrase_cut_window(longest_key);
    const bool text_ends = size < window;
    size = std::min(size, window);
    // The word bytes that end at byte k, k included.
    std::size_t run = 0;
    for (std::size_t k = 0; k < size; ++k) {
        run = word_byte(text[k]) ? run + 1 : 0;
        if (k <= longest_key)
            continue;
        if (run > longest_word + 1)
            return text_cut{k, true};
        if (run > 0)
            continue;
        // No word before here reaches past it: a start further back than the longest key reaches no further.
        bool crossed = false;
        for (std::size_t w = k - longest_key; w < k && !crossed; ++w) {
            if (!word_byte(text[w]) || word_byte(text[w - 1]))
                continue;
            for (const vocabulary_index* index : indexes)
                crossed = crossed || reach_of(*index, text + w, text + size, text_ends) > k - w;
        }
        if (!crossed)
            return text_cut{k, false};
    }
    if (text_ends)
        return text_cut{size, false};
    return std::nullopt;
}

std::size_t built_in_longest_key()
{
    return longest_built_in_key;
}

}  // namespace velkor::engine
