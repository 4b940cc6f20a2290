#pragma once

#include <velkor/velkor.hpp>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velkor::test {

// The translation of `input` under `rules` as velkor.h describes them, written out as plainly as possible to
// check the real converter against: one character at a time, a 40-byte word buffer, a linear walk over the
// vocabulary from row 0. Kept apart from the real converter on purpose: it shares no code with it.
std::string reference_convert(std::string_view input, direction from, rules rules);

// A pair of a vocabulary, as the reference keeps it.
struct reference_pair {
    std::string from;
    std::string to;
};

// The translation of `input` over `pairs` under the pipeline rules, phrases included, as velkor.h describes
// them: at each word start a walk over every pair for the longest key that matches there, the first of equal
// ones. The built-in table's pipeline translation is this over its pairs.
std::string reference_convert(std::string_view input, std::span<const reference_pair> pairs, direction from);

// The built-in table's pairs, in its order, as the API lists them.
const std::vector<reference_pair>& built_in_pairs();

}  // namespace velkor::test
