#include "translate_files.hpp"

#include "diagnostics.hpp"
#include "pieces/piece_translation.hpp"
#include "platform/input_file.hpp"
#include "platform/screen.hpp"
#include "translate_chunks.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <thread>

namespace velkor::filter {

namespace {

using platform::screen;

bool deliver_together(std::span<const std::string_view> translated)
{
    screen.data(translated);
    return !screen.failed();
}

bool deliver(std::string_view translated)
{
    return deliver_together(std::span(&translated, 1));
}

// The threads for one input. A pipe, a terminal or a device is read as it comes, by one; a regular file, which
// can be read anywhere at once, by `jobs`, or when that is 0 by one a processor for a file of several chunks;
// never by more than translate at once.
unsigned workers_for(const platform::input_file& input, unsigned jobs)
{
    const std::int64_t size = input.regular_size();
    if (size < 0)
        return 1;
    if (jobs == 0 && size - input.position() < static_cast<std::int64_t>(4 * chunk_size))
        return 1;
    return std::min(jobs != 0 ? jobs : std::max(std::thread::hardware_concurrency(), 1U), most_workers);
}

std::function<translator()> make_translators(direction from, velkor::rules rules, const vocabulary* words)
{
    return [=] { return make_translator(from, rules, words); };
}

void report_fewer_jobs(const char* name, unsigned ran, unsigned asked, const chunk_run& threads)
{
    std::string what = "ran with " + std::to_string(ran) + (ran == 1 ? " job" : " jobs") + " instead of "
        + std::to_string(asked) + ": ";
    what += threads.out_of_memory || threads.thread_error == 0 ? "out of memory" : std::strerror(threads.thread_error);
    report(name, what);
}

// `deliver`, or under --progress `deliver` and then the meter told how far the input has come.
template <typename Pieces>
std::function<bool(Pieces)> metered(progress_meter* meter, bool (*deliver)(Pieces), const platform::input_file& input)
{
    if (meter == nullptr)
        return deliver;
    return [meter, deliver, &input](Pieces translated) {
        const bool taken = deliver(translated);
        meter->reach(input.bytes_through());
        return taken;
    };
}

}  // namespace

int translate_files(const std::vector<const char*>& files, direction from, velkor::rules rules, unsigned jobs,
                    const vocabulary* words, progress_meter* meter)
{
    piece_translation pieces(from, rules, words);
    platform::input_file input;
    int status = 0;
    for (const char* name : files) {
        const bool opened = std::string_view(name) == "-" ? input.open_standard_input() : input.open(name);
        if (!opened) {
            report_error(name, input.error());
            status = 1;
            continue;
        }
        // Reading the file that standard output appends to would feed the translation its own output.
        if (input.is_standard_output()) {
            report(name, "input file is output file");
            status = 1;
            continue;
        }
        const unsigned workers = workers_for(input, jobs);
        chunk_run threads;
        if (workers > 1)
            threads = translate_chunks(input, make_translators(from, rules, words), workers,
                                       metered(meter, deliver_together, input));
        // The rest of the file, when the threads found no place to cut it, or did not start.
        if (threads.workers == 0 || threads.stopped_uncut)
            pieces.run(input, metered(meter, deliver, input));
        if (meter != nullptr)
            meter->next_input();
        // Fewer threads than -j asked for give the same text; only the one who asked hears of it.
        if (jobs != 0 && std::max(threads.workers, 1U) < workers)
            report_fewer_jobs(name, std::max(threads.workers, 1U), workers, threads);
        input.close();
        if (input.failed()) {
            report_error(name, input.error());
            status = 1;
        }
        if (screen.failed())
            break;
    }
    return status;
}

}  // namespace velkor::filter
