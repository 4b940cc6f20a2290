#pragma once

#include "platform/input_file.hpp"

#include <velkor/velkor.hpp>

#include <functional>
#include <string_view>

namespace velkor::filter {

// Translates `input` to its end, a piece of at most 256 KiB at a time: each piece's translation goes to
// `deliver` before the next read, so that memory stays flat and text from a pipe comes out as it arrives.
// The text is finished at the end of the input or after a read error (input.failed() tells); when `deliver`
// returns false nothing more is read or delivered, and the text is left unfinished.
void translate_pieces(platform::input_file& input, translator& converter,
                      const std::function<bool(std::string_view)>& deliver);

}  // namespace velkor::filter
