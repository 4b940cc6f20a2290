#pragma once

#include "engine/kernel_choice.hpp"

#include <velkor/velkor.hpp>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace velkor::test {

// Which way into the converter a text goes.
enum class converter_api {
    engine,      // the word converter itself, with the kernel asked for, into buffers of output_bound() bytes
    c_api,       // velkor.h's velkor_feed() and velkor_finish(), into buffers of velkor_output_bound() bytes
    cpp_string,  // velkor.hpp's translator, appending to a std::string
};

// The translation of `text`, fed piece after piece. The pieces take `lengths` in turn (a 0 feeds an empty
// piece); with no length above 0 the text goes in whole. Each piece, and each raw output buffer, is a heap
// block of exactly its size, so that a sanitizer sees any byte read or written beyond it. `blocks` is the
// engine's kernel; the APIs choose their own.
std::string convert_in_pieces(std::string_view text, direction from, rules rules, std::span<const std::size_t> lengths,
                              converter_api api, engine::kernel blocks = engine::best_kernel());

// The same over the vocabulary of a well-formed vocabulary file's text, `vocabulary_text`.
std::string convert_in_pieces(std::string_view text, std::string_view vocabulary_text, direction from,
                              std::span<const std::size_t> lengths, converter_api api,
                              engine::kernel blocks = engine::best_kernel());

}  // namespace velkor::test
