#pragma once

#include "platform/process.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velkor::filter {

// --progress: how many input bytes are translated, at what rate and, when every input is a regular file, what
// share of the whole that is and how long the rest will take. On a terminal the line is redrawn as the work
// goes, at most four times a second; anywhere else only the final line is written, so that a log holds one line.
// A message on standard error ends the line drawn on a terminal, and the line is drawn again below it.
class progress_meter : public platform::standard_error_line {
public:
    using clock = std::chrono::steady_clock;

    // `total`: the bytes of all inputs, or -1 when not every input is a regular file. `live`: redraw while
    // translating. `show` writes each text of the meter to standard error.
    progress_meter(std::int64_t total, bool live, std::function<void(std::string_view)> show,
                   clock::time_point start = clock::now());

    // The current input is done with: the next one's positions count on from where it ended.
    void next_input();

    // Writes the final line.
    void finish(clock::time_point now = clock::now());

    // The first `position` bytes of the current input are translated, at `now`.
    void reach(std::uint64_t position, clock::time_point now = clock::now());

    void end_line() noexcept override;
    void draw_again() noexcept override;

private:
    void draw(std::string_view line, bool final);

    std::int64_t total_;
    bool live_;
    std::function<void(std::string_view)> show_;
    clock::time_point start_;
    clock::time_point drawn_;
    std::uint64_t before_ = 0;  // the bytes of the inputs before the current one
    std::uint64_t done_ = 0;
    std::size_t drawn_width_ = 0;
    std::string drawn_line_;   // the last line drawn on a terminal, for draw_again()
    bool line_open_ = false;   // a line is drawn on a terminal and not yet ended
    bool line_ended_ = false;  // end_line() ended it before the final line
};

// The meter's text for `done` bytes after `seconds`, of `total` (-1: unknown); the final line gives the time
// taken instead of the share and the time left.
std::string progress_line(std::uint64_t done, std::int64_t total, double seconds, bool final);

// The sum of the sizes of `files` ("-": standard input) when every one is a regular file; -1 otherwise.
std::int64_t regular_total(const std::vector<const char*>& files);

}  // namespace velkor::filter
