#pragma once

#include "platform/aligned_buffer.hpp"
#include "platform/input_file.hpp"

#include <velkor/velkor.hpp>

#include <cstddef>
#include <functional>
#include <string_view>

namespace velkor {

// A translator with the memory to translate a stream a piece of at most 256 KiB at a time, taken when it is
// made: each piece's translation is handed on before the next read, so that memory stays flat and text from a
// pipe comes out as it arrives.
class piece_translation {
public:
    piece_translation(direction from, velkor::rules rules);

    // Translates `input` to its end. The text is finished at the end of the input or after a read error
    // (input.failed() tells); when `deliver` returns false nothing more is read or delivered, and the text is
    // left unfinished.
    void run(platform::input_file& input, const std::function<bool(std::string_view)>& deliver);

private:
    translator converter_;
    std::size_t room_;
    platform::aligned_buffer piece_;
    platform::aligned_buffer translated_;
};

}  // namespace velkor
