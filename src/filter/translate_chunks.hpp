#pragma once

#include "platform/input_file.hpp"

#include <velkor/velkor.hpp>

#include <cstddef>
#include <functional>
#include <string_view>

namespace velkor::filter {

// The input of one worker: chunks of about this size, each cut where no word spans it.
inline constexpr std::size_t chunk_size = std::size_t{1} << 20;

// Translates the regular file `input` with `workers` threads, which read it in chunks at once, each with a
// translator of its own, while this thread hands each chunk's translation to `deliver` in order. The outcome
// is the text piece_translation gives. At most workers + 2 chunks are in memory at once, each with the room
// its translation may need; when `deliver` returns false nothing more is delivered. A read error is taken
// by `input` (input.failed() tells) after the chunks before it are delivered. False, having read nothing,
// when the system would not start a single thread. `chunk`, the chunks' size, is never taken below one more
// than the longest key; the tests make it small, so that a short text is cut in many places.
bool translate_chunks(platform::input_file& input, direction from, velkor::rules rules, unsigned workers,
                      const std::function<bool(std::string_view)>& deliver, std::size_t chunk = chunk_size);

}  // namespace velkor::filter
