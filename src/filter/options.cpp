#include "options.hpp"

#include "diagnostics.hpp"
#include "platform/process.hpp"

#include <getopt.h>

#include <charconv>
#include <string>
#include <string_view>

namespace velkor::filter {

namespace {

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

// getopt_long names the program by argv[0] in its messages; a path such as build/velkor-filter would
// make them differ from every other diagnostic.
std::string message_name(program_name);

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
    argv[0] = message_name.data();
    for (;;) {
        const int option = ::getopt_long(argc, argv, "nclhVj:f:", long_options, nullptr);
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
            scanned.act = action::usage_error;
            return scanned;
        }
    }
}

}  // namespace velkor::filter
