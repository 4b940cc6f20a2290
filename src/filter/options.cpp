#include "options.hpp"

#include "diagnostics.hpp"
#include "platform/process.hpp"

#include <getopt.h>

#include <charconv>
#include <string>
#include <string_view>

namespace velkor::filter {

namespace {

using namespace std::string_literals;

// --progress has no short form; getopt_long returns this for it.
constexpr int progress_option = 256;

constexpr option long_options[] = {
    {"to-english", no_argument, nullptr, 'n'},
    {"classic", no_argument, nullptr, 'c'},
    {"list", no_argument, nullptr, 'l'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"jobs", required_argument, nullptr, 'j'},
    {"vocabulary", required_argument, nullptr, 'f'},
    {"progress", no_argument, nullptr, progress_option},
    {nullptr, 0, nullptr, 0},
};

constexpr const char* short_options = "nclhVj:f:";

// The long option `letter` stands for, or null.
const option* long_option_of(int letter)
{
    for (const option* o = long_options; o->name != nullptr; ++o)
        if (letter != 0 && o->val == letter)
            return o;
    return nullptr;
}

// The scan's complaints, worded as GNU getopt_long words them whatever C library scans (Windows' words them
// otherwise) and signed like every other diagnostic, not with argv[0]. `given` is the argument the scan stopped
// at, `letter` the option it took it for (0: none).
void report_bad_option(std::string_view given, int letter)
{
    if (!given.starts_with("--")) {
        // A letter of the options fails only by lacking its argument.
        const bool known = letter != ':'
            && std::string_view(short_options).find(static_cast<char>(letter)) != std::string_view::npos;
        const char shown[] = {static_cast<char>(letter), '\''};
        platform::report_error(
            {known ? "option requires an argument -- '" : "invalid option -- '", std::string_view(shown, 2)});
        return;
    }
    if (const option* known = long_option_of(letter)) {
        platform::report_error({"option '--", known->name, "' ",
                                known->has_arg == no_argument ? "doesn't allow an argument" : "requires an argument"});
        return;
    }
    // No option by that name, or the beginning of several names.
    const std::string_view name = given.substr(2, given.find('=') - 2);
    std::string possibilities;
    int matches = 0;
    for (const option* o = long_options; o->name != nullptr; ++o) {
        if (std::string_view(o->name).starts_with(name)) {
            possibilities += " '--"s + o->name + "'";
            ++matches;
        }
    }
    if (matches < 2)
        platform::report_error({"unrecognized option '", given, "'"});
    else
        platform::report_error({"option '", given, "' is ambiguous; possibilities:", possibilities});
}

// The count of -j, or 0 when `text` is not a whole number from 1 to max_jobs.
unsigned jobs_of(std::string_view text)
{
    unsigned jobs = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    return error == std::errc() && end == text.data() + text.size() && jobs <= max_jobs ? jobs : 0;
}

}  // namespace

options scan_options(int argc, char** argv)
{
    options scanned;
    opterr = 0;
    for (;;) {
        const int option = ::getopt_long(argc, argv, short_options, long_options, nullptr);
        switch (option) {
        case -1:
            scanned.files.assign(argv + optind, argv + argc);
            if (scanned.files.empty())
                scanned.files.push_back("-");
            if (scanned.vocabulary != nullptr && scanned.rules == velkor::rules::classic) {
                platform::report_error({"the classic rules take the built-in vocabulary only: -c and -f cannot "
                                        "be given together"});
                scanned.act = action::usage_error;
            }
            return scanned;
        case 'n':
            scanned.from = direction::velkor_to_english;
            break;
        case 'c':
            scanned.rules = velkor::rules::classic;
            break;
        case 'l':
            scanned.act = action::list;
            break;
        case 'j':
            scanned.jobs = jobs_of(optarg);
            if (scanned.jobs == 0) {
                platform::report_error({"invalid number of jobs '", optarg, "': a whole number from 1 to ",
                                        std::to_string(max_jobs), " is needed"});
                scanned.act = action::usage_error;
                return scanned;
            }
            break;
        case 'f':
            scanned.vocabulary = optarg;
            break;
        case progress_option:
            scanned.progress = true;
            break;
        case 'h':
            scanned.act = action::help;
            return scanned;
        case 'V':
            scanned.act = action::version;
            return scanned;
        default:
            report_bad_option(argv[optind - 1], optopt);
            scanned.act = action::usage_error;
            return scanned;
        }
    }
}

}  // namespace velkor::filter
