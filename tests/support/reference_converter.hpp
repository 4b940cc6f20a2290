#pragma once

#include "translate/direction.hpp"

#include <string>
#include <string_view>

namespace velkor::test {

// The translation of `input` as the converter's rules describe it, written out as plainly as possible to
// check the real converter against: one character at a time, a 40-byte word buffer, a linear walk over the
// vocabulary from row 0. Kept apart from the real converter on purpose: it shares no code with it.
std::string reference_convert(std::string_view input, direction from);

}  // namespace velkor::test
