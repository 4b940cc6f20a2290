// The --progress meter's lines and how often it draws them, on a clock of the test's own.

#include "filter/progress_meter.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace velkor::filter {
namespace {

using namespace std::chrono_literals;

constexpr std::uint64_t mib = 1 << 20;

TEST(ProgressLine, ShowsBytesRateShareAndTimeLeft)
{
    const struct {
        std::uint64_t done;
        std::int64_t total;
        double seconds;
        bool final;
        const char* line;
    } cases[] = {
        {3 * mib, 12 * mib, 1.5, false, "velkor-filter: 3145728 bytes (3.0 MiB), 2.0 MiB/s, 25%, 0:05 left"},
        {3 * mib, -1, 1.5, false, "velkor-filter: 3145728 bytes (3.0 MiB), 2.0 MiB/s"},
        {mib, 200 * mib, 1, false, "velkor-filter: 1048576 bytes (1.0 MiB), 1.0 MiB/s, 0%, 3:19 left"},
        // The time left to the nearest second, a half up: 59.5 s is a minute, 59.25 s is 59 s.
        {mib, 121 * mib / 2, 1, false, "velkor-filter: 1048576 bytes (1.0 MiB), 1.0 MiB/s, 1%, 1:00 left"},
        {mib, 241 * mib / 4, 1, false, "velkor-filter: 1048576 bytes (1.0 MiB), 1.0 MiB/s, 1%, 0:59 left"},
        {0, 5000, 0.2, false, "velkor-filter: 0 bytes (0.0 MiB), 0.0 MiB/s, 0%"},
        {0, 0, 0.2, false, "velkor-filter: 0 bytes (0.0 MiB), 0.0 MiB/s, 100%"},
        {12 * mib, 12 * mib, 4, true, "velkor-filter: 12582912 bytes (12.0 MiB) in 4.00 s, 3.0 MiB/s"},
        {512, -1, 0.25, true, "velkor-filter: 512 bytes (0.0 MiB) in 0.25 s, 0.0 MiB/s"},
        // A file that grew while it was read: never more than 100%, nothing left.
        {20 * mib, 10 * mib, 2, false, "velkor-filter: 20971520 bytes (20.0 MiB), 10.0 MiB/s, 100%, 0:00 left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(progress_line(c.done, c.total, c.seconds, c.final), c.line);
}

struct drawing {
    std::vector<std::string> texts;
    progress_meter::clock::time_point start = progress_meter::clock::now();

    progress_meter meter(std::int64_t total, bool live)
    {
        return progress_meter(
            total, live, [this](std::string_view text) { texts.emplace_back(text); }, start);
    }
};

// On a terminal: drawn at once, then at most every quarter of a second, each line over the last and padded
// where the last was longer; the final line ends the line.
TEST(ProgressMeter, RedrawsOnATerminalAFewTimesASecond)
{
    drawing shown;
    progress_meter meter = shown.meter(4 * mib, true);
    meter.reach(mib, shown.start + 10ms);
    meter.reach(2 * mib, shown.start + 100ms);
    meter.reach(3 * mib, shown.start + 260ms);
    meter.next_input();
    meter.reach(0, shown.start + 300ms);
    meter.reach(mib / 2, shown.start + 520ms);
    meter.finish(shown.start + 1s);
    const std::vector<std::string> expected{
        "\rvelkor-filter: 1048576 bytes (1.0 MiB), 100.0 MiB/s, 25%, 0:00 left",
        "\rvelkor-filter: 3145728 bytes (3.0 MiB), 11.5 MiB/s, 75%, 0:00 left ",
        "\rvelkor-filter: 3670016 bytes (3.5 MiB), 6.7 MiB/s, 87%, 0:00 left ",
        "\rvelkor-filter: 3670016 bytes (3.5 MiB) in 1.00 s, 3.5 MiB/s      \n",
    };
    EXPECT_EQ(shown.texts, expected);
}

// Into a pipe or a file: the final line alone, whatever the inputs.
TEST(ProgressMeter, WritesOneFinalLineElsewhere)
{
    drawing shown;
    progress_meter meter = shown.meter(-1, false);
    for (int k = 1; k <= 20; ++k)
        meter.reach(k * mib, shown.start + k * 300ms);
    meter.next_input();
    meter.reach(mib, shown.start + 7s);
    meter.finish(shown.start + 7s);
    const std::vector<std::string> expected{"velkor-filter: 22020096 bytes (21.0 MiB) in 7.00 s, 3.0 MiB/s\n"};
    EXPECT_EQ(shown.texts, expected);
}

// A message on a terminal: the line drawn is ended before it and drawn again, whole, on the line below it; the
// next line is drawn over that one. With no line drawn, before the first or after the final one, or into a pipe
// or a file, a message is left alone.
TEST(ProgressMeter, EndsItsLineForAMessageAndDrawsItAgain)
{
    drawing shown;
    progress_meter meter = shown.meter(-1, true);
    meter.end_line();
    meter.draw_again();
    meter.reach(2 * mib, shown.start + 500ms);
    meter.end_line();
    meter.end_line();
    meter.draw_again();
    meter.draw_again();
    meter.reach(mib / 2, shown.start + 1s);
    meter.finish(shown.start + 1s);
    meter.end_line();
    meter.draw_again();
    const std::vector<std::string> expected{
        "\rvelkor-filter: 2097152 bytes (2.0 MiB), 4.0 MiB/s",
        "\n",
        "velkor-filter: 2097152 bytes (2.0 MiB), 4.0 MiB/s",
        "\rvelkor-filter: 524288 bytes (0.5 MiB), 0.5 MiB/s ",
        "\rvelkor-filter: 524288 bytes (0.5 MiB) in 1.00 s, 0.5 MiB/s\n",
    };
    EXPECT_EQ(shown.texts, expected);

    drawing elsewhere;
    progress_meter quiet = elsewhere.meter(-1, false);
    quiet.reach(mib, elsewhere.start + 500ms);
    quiet.end_line();
    quiet.draw_again();
    quiet.finish(elsewhere.start + 1s);
    EXPECT_EQ(elsewhere.texts,
              std::vector<std::string>{"velkor-filter: 1048576 bytes (1.0 MiB) in 1.00 s, 1.0 MiB/s\n"});
}

}  // namespace
}  // namespace velkor::filter
