#pragma once

#include "platform/aligned_buffer.hpp"
#include "platform/input_file.hpp"

#include <velkor/velkor.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace velkor {

// A translator for a direction and rule set, or under the pipeline rules over `words` when that is not null.
inline translator make_translator(direction from, velkor::rules rules, const vocabulary* words)
{
    return words != nullptr ? translator(*words, from) : translator(from, rules);
}

// A translator with the memory to translate a stream a piece of at most 256 KiB at a time, taken when it is
// made: each piece's translation is handed on as soon as it is made, so that memory stays flat and text from
// a pipe comes out as it arrives. Where the CPU has a core to spare, the pieces are handed on by a thread of
// their own while the next is translated, and a regular file is read ahead by another, with a second pair of
// buffers taken the first time (without them, the calling thread translates alone); a small regular file,
// with little to overlap, is translated by the calling thread alone, in smaller pieces.
class piece_translation {
public:
    piece_translation(direction from, velkor::rules rules, const vocabulary* words = nullptr);

    // Translates `input` to its end, handing each piece's translation to `deliver` in order, from one thread
    // at a time. The text is finished at the end of the input or after a read error (input.failed() tells,
    // once run() has returned, of the errors met before the last piece delivered); when `deliver` returns
    // false nothing more is delivered, the text is left unfinished, and no more is read but what was read
    // ahead of a regular file.
    void run(platform::input_file& input, const std::function<bool(std::string_view)>& deliver);

private:
    // A piece as it was read: its bytes, or the errno of a failed read.
    struct read_piece {
        char* bytes;
        long size;
        int error;
    };
    // A piece's translation, and whether it is the text's last.
    struct translated_piece {
        char* bytes;
        std::size_t size;
        bool last;
    };

    static read_piece read_next(const platform::input_file& input, char* into, std::size_t size);
    translated_piece translate(platform::input_file& input, const read_piece& piece, char* into);
    void run_in_turn(platform::input_file& input, const std::function<bool(std::string_view)>& deliver);
    bool run_overlapped(platform::input_file& input, const std::function<bool(std::string_view)>& deliver);
    // The buffers that only overlapping uses, taken on its first run; false when memory is short.
    bool take_second_buffers();

    translator converter_;
    // A translation's room: a piece's feed, and after it the text's end, which finish() writes.
    std::size_t room_;
    std::size_t end_room_;
    // One to translate while the other is read or delivered; the calling thread alone uses the first.
    std::array<platform::aligned_buffer, 2> pieces_;
    std::array<platform::aligned_buffer, 2> translations_;
};

}  // namespace velkor
