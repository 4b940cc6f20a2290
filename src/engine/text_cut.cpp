#include "text_cut.hpp"

#include "rules.hpp"

#include <algorithm>

namespace velkor::engine {

namespace {

template <class Rules>
text_cut cut_by(const unsigned char* text, std::size_t size)
{
    const std::size_t window = std::min(size, cut_window);
    for (std::size_t k = 0; k < window; ++k)
        if (!is_word_byte<Rules>(text[k]))
            return {k, false};
    // Word bytes throughout: a full window holds a run longer than any key, cut past the window, whatever
    // follows; a short one runs to the text's end.
    return {window, window == cut_window};
}

}  // namespace

text_cut cut_text(rules rules, const unsigned char* text, std::size_t size)
{
    return rules == rules::classic ? cut_by<classic_rules>(text, size) : cut_by<pipeline_rules>(text, size);
}

}  // namespace velkor::engine
