#pragma once

#include <velkor/velkor.hpp>

#include <string>
#include <string_view>

namespace velkor::test {

// The translation of `input` under `rules` as velkor.h describes them, written out as plainly as possible to
// check the real converter against: one character at a time, a 40-byte word buffer, a linear walk over the
// vocabulary from row 0. Kept apart from the real converter on purpose: it shares no code with it.
std::string reference_convert(std::string_view input, direction from, rules rules);

}  // namespace velkor::test
