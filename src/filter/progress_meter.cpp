/*
 * Counts translated bytes across the inputs and turns them into a status line. reach() adds a
 * position to the base that next_input() moves, and redraws when the meter is live and a redraw is
 * due; finish() draws whatever the interval. Both go through draw(), which keeps what end_line()
 * and draw_again() need to break the line off for a message and restore it below.
 */
#include "progress_meter.hpp"

#include "diagnostics.hpp"
#include "platform/file_system.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

namespace velkor::filter {

namespace {

constexpr auto redraw_interval = std::chrono::milliseconds(250);
constexpr double mebibyte = 1024.0 * 1024.0;

std::string printed(const char* format, double value)
{
    char text[64];
    const int n = std::snprintf(text, sizeof text, format, value);
    // A failed snprintf returns a negative count, which becomes an empty text rather than a huge
    // size.
    return {text, static_cast<std::size_t>(std::max(n, 0))};
}

// The nearest whole second, a half up, without the maths library, which the program would load for it alone:
// the fraction, what truncation leaves, is exact.
std::string minutes_and_seconds(double seconds)
{
    auto whole = static_cast<unsigned long long>(seconds);
    if (seconds - static_cast<double>(whole) >= 0.5)
        ++whole;
    // Minutes are not split into hours: 3725 seconds give "62:05".
    std::string text = std::to_string(whole / 60) + ":";
    if (whole % 60 < 10)
        text += '0';
    return text + std::to_string(whole % 60);
}

}  // namespace

std::string progress_line(std::uint64_t done, std::int64_t total, double seconds, bool final)
{
    std::string line(program_name);
    line += ": " + std::to_string(done) + " bytes (" + printed("%.1f", static_cast<double>(done) / mebibyte) + " MiB)";
    if (final)
        line += " in " + printed("%.2f", seconds) + " s";
    // With no time elapsed the rate is 0, which also leaves out the time left below.
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    line += ", " + printed("%.1f", rate / mebibyte) + " MiB/s";
    if (final || total < 0)
        return line;
    const auto whole = static_cast<std::uint64_t>(total);
    // Capped at the total, since an input may grow while it is read; the division rounds down, so
    // 999 of 1000 bytes show 99%.
    const std::uint64_t share = whole == 0 ? 100 : std::min(done, whole) * 100 / whole;
    line += ", " + std::to_string(share) + "%";
    if (rate > 0)
        line += ", " + minutes_and_seconds(static_cast<double>(whole - std::min(done, whole)) / rate) + " left";
    return line;
}

std::int64_t regular_total(const std::vector<const char*>& files)
{
    std::int64_t total = 0;
    for (const char* name : files) {
        platform::file_identity file;
        const bool found = std::string_view(name) == "-" ? platform::identify(platform::standard_input, file)
                                                         : platform::identify(name, file);
        if (!found || !file.regular)
            return -1;
        total += file.size;
    }
    return total;
}

// drawn_ starts one interval early, so that the first reach() of a live meter draws at once.
progress_meter::progress_meter(std::int64_t total, bool live, std::function<void(std::string_view)> show,
                               clock::time_point start)
    : total_(total), live_(live), show_(std::move(show)), start_(start), drawn_(start - redraw_interval)
{}

void progress_meter::next_input()
{
    // After a first input of 100 bytes, position 20 of the next one makes done_ 120.
    before_ = done_;
}

void progress_meter::reach(std::uint64_t position, clock::time_point now)
{
    done_ = before_ + position;
    if (!live_ || now - drawn_ < redraw_interval)
        return;
    drawn_ = now;
    draw(progress_line(done_, total_, std::chrono::duration<double>(now - start_).count(), false), false);
}

void progress_meter::finish(clock::time_point now)
{
    draw(progress_line(done_, total_, std::chrono::duration<double>(now - start_).count(), true), true);
}

// On a terminal each line is drawn over the last, padded with spaces where the last was longer.
void progress_meter::draw(std::string_view line, bool final)
{
    std::string text;
    if (live_)
        text = "\r";
    text += line;
    if (live_ && line.size() < drawn_width_)
        text.append(drawn_width_ - line.size(), ' ');
    // The width without the padding: those cells are blank already, so the next line need not
    // cover them.
    drawn_width_ = line.size();
    if (final)
        text += '\n';
    // Elsewhere both flags stay false, which makes end_line() and draw_again() do nothing.
    if (live_) {
        drawn_line_ = line;
        line_open_ = !final;
        line_ended_ = false;
    }
    show_(text);
}

void progress_meter::end_line() noexcept
{
    if (!line_open_)
        return;
    show_("\n");
    line_open_ = false;
    line_ended_ = true;
}

// On a line of its own, where nothing is to be drawn over.
void progress_meter::draw_again() noexcept
{
    // Set only by end_line() on an open line, so nothing is drawn again after the final one.
    if (!line_ended_)
        return;
    show_(drawn_line_);
    drawn_width_ = drawn_line_.size();
    line_open_ = true;
    line_ended_ = false;
}

}  // namespace velkor::filter
